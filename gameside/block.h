/* The control block as a game sees it: 116 bytes, little-endian, at the linear address that
 * follows "-control" on the game's command line.  Written down here as a game knows it, not
 * taken from the launcher's header, so that the two sides check each other; every program and
 * test that plays the game's side takes the layout from here.  Only #defines, so that C, C++
 * and assembly sources alike may include it. */
#ifndef QR_GAMESIDE_BLOCK_H
#define QR_GAMESIDE_BLOCK_H

#define BLOCK_ID             0   /* uint16: BLOCK_SIGNATURE in a real block */
#define BLOCK_INTNUM         2   /* uint16: the vector the game raises for each request */
#define BLOCK_AXES           4   /* int32 per axis, 6 axes */
#define BLOCK_BUTTONSTATE    28  /* uint32: a bit per button */
#define BLOCK_BUTTONMAP      32  /* 32 rows of two bytes: a button's functions */
#define BLOCK_ANALOGAXESMAP  96  /* 6 bytes: each axis's analog function */
#define BLOCK_COMMAND        102 /* uint16: what the game asks for before it raises the vector */
#define BLOCK_DIGITALAXESMAP 104 /* 6 rows of two bytes */
#define BLOCK_SIZE           116

#define BLOCK_SIGNATURE 0xDEAD
#define BLOCK_GETINPUT  1 /* the command that asks for the input of one request */

#endif
