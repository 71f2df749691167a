/* CTLTEST.COM, the players' diagnostic: its reading of the game's configuration file (made the
 * way the launcher makes it, so that both agree on what the game gets) and its setup check. */
#ifndef QR_TOOLS_CTLTEST_H
#define QR_TOOLS_CTLTEST_H
#include <stdint.h>

/* Function codes as the games take them: 0 to 63, and 0x7F for "leave the game's own". */
static const uint8_t FUNC_NONE = 63;       /* a name the configuration does not list */
static const int16_t FUNC_CODES = 64;      /* a code of 64 or more aborts the game */
static const uint8_t FUNC_UNMAPPED = 0x7F; /* a map entry the launcher did not write */

static const int16_t NAME_SIZE = 100;    /* a function name as the launcher reads it */
static const int16_t WARNING_SIZE = 320; /* one warning, before it is wrapped */
static const int16_t MAX_WARNINGS = 24;  /* more than the check can ever give */

/* The configuration file found in the current directory; empty when there is none. */
extern char cfg_name[12];

/* The warnings of the last check_setup, in the order found. */
extern int16_t warning_count;
extern char warnings[MAX_WARNINGS][WARNING_SIZE];

/* Sets cfg_name to the first of BLOOD.CFG, REDNECK.CFG, SW.CFG and DUKE3D.CFG in the current
 * directory (hidden ones too, system ones not), as the launcher chooses it; false when there
 * is none. */
bool find_cfg(void);

/* -scale's percentages for the check, across and up and down: 100 each without it. */
extern int32_t check_percent[2];

/* Takes "X,Y", the value of -scale, as the launcher reads it into check_percent; false when
 * it is not two percentages from -1000 to 1000 (check_percent is left as it was). */
bool set_check_scale(const char *text);

/* The launcher's scale factor for mouse axis 0 (horizontal) or 1 (vertical): the file's, with
 * check_percent applied as -scale applies it. */
int32_t cfg_scale(int axis);

/* The six button codes the launcher puts into `buttonmap`, in the block's order: entry
 * 2 * b + k is button b (0 left, 1 right, 2 middle), k 0 held and 1 double-clicked. */
void cfg_buttonmap(uint8_t *codes);

/* The name of the [KeyDefinitions] key whose position is code, in buffer (NAME_SIZE bytes);
 * a text in parentheses for FUNC_NONE, FUNC_UNMAPPED and positions without a key. */
void function_name(uint8_t code, char *buffer);

/* Checks the configuration file for settings that keep the mouse from working through the
 * launcher and fills the warnings; returns how many there are. */
int16_t check_setup(void);

/* What the game of cfg_name does with the scales and what reverses an axis in it, as one
 * paragraph; NULL when there is no file. */
const char *game_scaling(void);

/* The name of button b (0 to 2) for players: "left", "right" or "middle". */
const char *button_label(int b);

#endif
