/* The control block as a game sees it: 116 bytes, little-endian, at the linear address that
 * follows "-control" on the game's command line; and Quillrun's carry record as CTLTEST reads
 * it.  Written down here as a game knows them, not taken from the launcher's header, so that
 * the two sides check each other; every program and test that plays the game's side takes the
 * layout from here.  Only #defines, so that C, C++ and assembly sources alike may include it. */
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

/* The carry record, which lies in Quillrun's resident part: the word just before the routine
 * on the block's vector is the record's offset in the routine's segment.  Per axis or per rule
 * (axis 0, axis 1, axis 1 aiming) the fields lie 4 bytes apart. */
#define CARRY_SIGNATURE  0x5943 /* uint16 at 0 */
#define CARRY_VERSION    1      /* byte at 2 */
#define CARRY_ON         3      /* byte: 0 with -nocarry */
#define CARRY_COUNT      4      /* int16 per axis: the last request's counts */
#define CARRY_AIM        6      /* byte: the buttons with which axis 1 aims */
#define CARRY_PER_MICKEY 10     /* int32 per axis, in 1/CARRY_UNIT of a unit */
#define CARRY_REST       18     /* int32 per rule: what waits, same units */
#define CARRY_DIVISOR    30     /* int32 per rule: a game step, same units */
#define CARRY_STEP       42     /* int32 per rule: ... written as step / per */
#define CARRY_PER        54     /* int32 per axis */
#define CARRY_BIAS       62     /* int32 per rule: less before the division */
#define CARRY_SIZE       74
#define CARRY_UNIT       25600

#endif
