/* Module `launch`: the launcher's program flow, the control block shared with the game, the
 * interrupt vector and its handler, the game launch, and the mouse device with its mapping from
 * the game's configuration file.  Every name has C linkage so that the assembly handler, the
 * emulator tests and the benchmarks find it under its plain name in the ELF.
 *
 * The constants come first and stand alone, so that assembly sources may include this header. */
#ifndef QR_LAUNCH_H
#define QR_LAUNCH_H

#define CONTROL_SIGNATURE 0xDEAD /* `id`: tells the game the block is real */
#define CONTROL_UNMAPPED  0x7F   /* a map entry that leaves the game's own mapping alone */
#define CONTROL_GETINPUT  1      /* the one `command` on which the handler samples the mouse */
#define GAMEFUNC_NOTFOUND 63     /* code of a function name the configuration does not list */
#define GAMEFUNC_CODES    64     /* codes 0 to 63 (and 0x7F); any other aborts the game */
#define CFG_KEYS          10     /* [controls] keys that the one pass over the file collects */
#define CFG_NAMESIZE      100    /* the buffer a function name is read and compared in */

/* The line with which a refusal before the game says that nothing was run. */
#define GAME_NOT_STARTED "The game was not started.\n"

/* Byte offsets of the fields of `ExternalControlInfo`, fixed by the game's side. */
#define CONTROL_OFS_ID             0
#define CONTROL_OFS_INTNUM         2
#define CONTROL_OFS_AXES           4
#define CONTROL_OFS_BUTTONSTATE    28
#define CONTROL_OFS_BUTTONMAP      32
#define CONTROL_OFS_ANALOGAXESMAP  96
#define CONTROL_OFS_COMMAND        102
#define CONTROL_OFS_DIGITALAXESMAP 104
#define CONTROL_SIZE               116

/* The handler's private stack: a heap block whose top 8 bytes are never written. */
#define CONTROL_STACK_SIZE 2048
#define CONTROL_STACK_TOP  2040

/* Entries of the game's argument vector, the null one included; a DOS path with its terminator
 * (the batch files' interpreter); the game's name as typed with its terminator (a DOS tail's
 * worth); any 32-bit number in decimal and its terminator (real mode: 7 digits). */
#define CONTROL_MAXARGS  39
#define CONTROL_PATHSIZE 128
#define CONTROL_NAMESIZE 128
#define CONTROL_ADRSIZE  11

/* The mouse wheel (the INT 33h wheel extension): up and down are two more buttons of the block,
 * on the rows just past the driver's button byte (BL, bits 0-7), so that no button byte of any
 * driver can press them and no mouse button of the game's own configuration shares them. */
#define WHEEL_UP_ROW    8
#define WHEEL_DOWN_ROW  9
#define WHEEL_UP        1      /* bits of `wheel_held` and `wheel_mask`: buttonstate bit 8 */
#define WHEEL_DOWN      2      /* buttonstate bit 9 */
#define WHEEL_BACKLOG   4      /* notches that may wait for their press; more are dropped */
#define MOUSE_WHEEL_API 0x574D /* INT 33h AX=11h answers this in AX when it has the extension */

/* The carry (`carry`, resident/handler.cpp): for each axis what the game's rounding of one
 * request would lose waits for the next one, so that slow motion reaches the game.  The
 * handler's factor is per_mickey / CARRY_UNIT of an axis unit per mickey; a game step of rule
 * r is divisor[r] carry units, and q whole steps are written as (q * step[r] - bias[r]) / per[a]
 * units of its axis a, toward zero.  Rule 0 is
 * axis 0's, rule 1 axis 1's, rule 2 axis 1's while a button of `aim` is held; each rule keeps
 * what waits of its own, so that what aiming left never moves the player, nor the reverse.  CTLTEST
 * finds the record through the word just before CONTROL_ISR, checks CARRY_SIGNATURE and
 * CARRY_VERSION, and shows what each request brought and what waits. */
#define SCALE_ONE            65536  /* the file's scale of one to one */
#define CARRY_SIGNATURE      0x5943 /* "CY" */
#define CARRY_VERSION        1
#define CARRY_UNIT           25600 /* the file's 256 per unit times -scale's 100 percent */
#define CARRY_FACTOR_MAX     32767 /* the largest factor carried: past every game's clamp */
#define CARRY_OFS_SIGNATURE  0
#define CARRY_OFS_VERSION    2
#define CARRY_OFS_ON         3
#define CARRY_OFS_COUNT      4 /* int16 per axis, 4 bytes apart: the last request's counts */
#define CARRY_OFS_AIM        6
#define CARRY_OFS_PER_MICKEY 10 /* int32 per axis */
#define CARRY_OFS_REST       18 /* int32 per rule: what waits */
#define CARRY_OFS_DIVISOR    30 /* int32 per rule */
#define CARRY_OFS_STEP       42
#define CARRY_OFS_PER        54 /* int32 per axis */
#define CARRY_OFS_BIAS       62 /* int32 per rule */
#define CARRY_SIZE           74
#define CARRY_RULES          3

/* Exit status of a run that did not give the game its turn (a game's own code passes through). */
#define LAUNCH_FAILURE 1

#ifndef __ASSEMBLER__
#include <stdint.h>
#include <stddef.h>
#include <dos.h>

typedef struct {
    uint16_t id;
    uint16_t intnum;
    int32_t axes[6];
    uint32_t buttonstate;
    uint8_t buttonmap[32][2];
    uint8_t analogaxesmap[6];
    uint16_t command;
    uint8_t digitalaxesmap[6][2];
} ExternalControlInfo;

static_assert(offsetof(ExternalControlInfo, id) == CONTROL_OFS_ID, "id");
static_assert(offsetof(ExternalControlInfo, intnum) == CONTROL_OFS_INTNUM, "intnum");
static_assert(offsetof(ExternalControlInfo, axes) == CONTROL_OFS_AXES, "axes");
static_assert(offsetof(ExternalControlInfo, buttonstate) == CONTROL_OFS_BUTTONSTATE, "buttons");
static_assert(offsetof(ExternalControlInfo, buttonmap) == CONTROL_OFS_BUTTONMAP, "buttonmap");
static_assert(offsetof(ExternalControlInfo, analogaxesmap) == CONTROL_OFS_ANALOGAXESMAP, "amap");
static_assert(offsetof(ExternalControlInfo, command) == CONTROL_OFS_COMMAND, "command");
static_assert(offsetof(ExternalControlInfo, digitalaxesmap) == CONTROL_OFS_DIGITALAXESMAP, "dmap");
static_assert(sizeof(ExternalControlInfo) == CONTROL_SIZE, "the game expects 116 bytes");

/* Packed: the handler reaches each axis's count, like every other field, 4 bytes apart. */
typedef struct __attribute__((packed)) {
    uint16_t signature; /* CARRY_SIGNATURE */
    uint8_t version;    /* CARRY_VERSION */
    uint8_t on;         /* 0: -nocarry, the plain product of each request */
    int16_t count_x;    /* the mouse's counts of the last request */
    uint8_t aim;        /* button bits with which axis 1 aims (rule 2) */
    uint8_t unused;
    int16_t count_y;
    int32_t per_mickey[2];        /* carry units one mickey adds */
    int32_t rest[CARRY_RULES];    /* what waits, in carry units: toward zero, with its sign */
    int32_t divisor[CARRY_RULES]; /* a game step in carry units */
    int32_t step[CARRY_RULES];    /* ... written as step / per[axis] axis units */
    int32_t per[2];
    int32_t bias[CARRY_RULES]; /* ... less this before the division: a game that rounds up */
} CarryRecord;

static_assert(offsetof(CarryRecord, version) == CARRY_OFS_VERSION, "version");
static_assert(offsetof(CarryRecord, on) == CARRY_OFS_ON, "on");
static_assert(offsetof(CarryRecord, aim) == CARRY_OFS_AIM, "aim");
static_assert(offsetof(CarryRecord, count_x) == CARRY_OFS_COUNT, "count_x");
static_assert(offsetof(CarryRecord, count_y) == CARRY_OFS_COUNT + 4, "count_y");
static_assert(offsetof(CarryRecord, per_mickey) == CARRY_OFS_PER_MICKEY, "per_mickey");
static_assert(offsetof(CarryRecord, rest) == CARRY_OFS_REST, "rest");
static_assert(offsetof(CarryRecord, divisor) == CARRY_OFS_DIVISOR, "divisor");
static_assert(offsetof(CarryRecord, step) == CARRY_OFS_STEP, "step");
static_assert(offsetof(CarryRecord, per) == CARRY_OFS_PER, "per");
static_assert(offsetof(CarryRecord, bias) == CARRY_OFS_BIAS, "bias");
static_assert(sizeof(CarryRecord) == CARRY_SIZE, "the record CTLTEST reads");

extern "C" {

/* Each part below declares what one file defines, and its marker names that file (the test
 * launch_map in tests/unit/launch holds them to it). */

/* --- The program (main.cpp) --- */

/* The command line's form, the first line of the help and of the hint after a run without the
 * launch option. */
extern const char usage_line[];
/* The banner's three lines. */
extern const char program_banner[];

/* --- The command line (options.cpp) --- */

extern int myargc; /* the launcher's own command line, as main received it */
extern char **myargv;

/* Position (1 or more) of the first argument whose first token is `check`, ignoring case and
 * any leading '-', '/' or '\'; 0 when no argument carries it. */
int16_t CheckParm(const char *check);

/* Says that there is no launch option, naming the first argument written as an option that
 * Quillrun does not know (a slip such as -lauch), if any, and where the help is. */
void hint_no_program(void);

/* 0 after an error when one of Quillrun's own arguments joins an option and its value, as
 * in -wheel=Fire,Open or -vector:0x61, which no lookup would see; else 1. */
int32_t CheckFORMS(void);

/* --- The control block, its vector and the handler's stack (control.cpp) --- */

/* Puts `control` in its state before the configuration: signature set, maps unmapped. */
void ResetCONTROL(void);

/* 1 when interrupt vector n is null or points at an IRET, that is when nobody owns it. */
int32_t EmptyVECTOR(uint16_t n);

/* Chooses the vector, allocates the private stack and installs CONTROL_ISR under
 * guard_vector, so that a Ctrl-C or a critical error that ends the launcher before
 * ShutdownCONTROL puts the vector back first (exit status LAUNCH_FAILURE); leaves
 * `control_started` 0 (with a message, and no vector changed) when it cannot. */
void SetupCONTROL(void);

/* --- Running the game (rungame.cpp) --- */

/* Runs the game named after the launch option with the handler installed, then EndGAME (or,
 * when no game is run, ShutdownDevice); returns the exit status for the launcher: the game's
 * own code, or LAUNCH_FAILURE when it did not run.  On DOS the game's run is the program's
 * last act: the program ends with EndGAME's status instead of coming back here. */
int32_t LaunchGAME(void);

/* --- Questions to the player (prompt.cpp) --- */

/* 1 once WarnPLAYER has printed a warning: the launch asks the player before the game. */
extern int32_t warned;

/* Prints text (whole lines) on standard output and, when that is redirected but keys come
 * from the keyboard, on the console as well: what a question is about, or its outcome, where
 * the player who answers it sees it. */
void TellPLAYER(const char *text);

/* TellPLAYER for a warning, which sets `warned`. */
void WarnPLAYER(const char *text);

/* Shows `context` and, when keys come from the keyboard, `question`, both on the console even
 * when standard output is redirected, and waits for one key, read whole (an extended key's
 * second byte too, so that none is left for DOS or the game).  0 for Esc, Ctrl-C or
 * Ctrl-Break: the player says stop; 1 for any other key, or at once, without the question,
 * when standard input is not the keyboard. */
int32_t AskKEY(const char *context, const char *question);

/* --- The mouse device and its mapping from the configuration (device.cpp) --- */

extern char inifile[12]; /* the game's configuration file; empty when none was found */
/* The file's MouseAnalogScale0/1 as read, 65536 where the key is missing or empty. */
extern int32_t scale_value[2];

/* The scale keys of [Controls], horizontal then vertical. */
extern const char *const scalekeys[];

/* The button keys of [Controls] in the order they are read; key i goes to
 * buttonmap[i % 3][i / 3]. */
extern const char *const buttonkeys[];

/* Sets `inifile` to the first game configuration file in the current directory, if any. */
void FindCFG(void);

/* Maps the configuration into `control`, detects the mouse and then its wheel: 0 when ready,
 * -1 after a message when not (no mouse, or a wrong wheel option). */
int32_t InitializeDevice(void);

/* Writes the scaled motion since the last call and the button byte (with a wheel, asked for
 * again with INT 33h 11h just before it is read, its presses) into `control`; the handler's
 * path: no DOS call, no output, no allocation.  On DOS the
 * handler (control_isr.S) samples the mouse in its own instructions, step for step as here,
 * and the emulator tests hold it to the same cases as the unit tests hold this. */
void GetDeviceInput(void);

/* The buttonstate bits of the wheel for one request that brought `count` notches: a notch is
 * a press for one request and a release for at least the next one. */
uint32_t WHEEL_Step(int8_t count);

/* Position of `gamefunc` among the keys of the configuration's KeyDefinitions section when it
 * is below GAMEFUNC_CODES, else GAMEFUNC_NOTFOUND: always a code the game accepts. */
int16_t translate_gamefunc_str(const char *gamefunc);

/* --- Start-up warnings about the configuration (cfgcheck.cpp); the run goes on --- */

/* 1 once a warning has said that the game will ignore Quillrun (no configuration file, or
 * ControllerType not 3): the launch asks the player first. */
extern int32_t cfg_ignored;

/* Warns that no configuration file was found in the current directory. */
void WarnNOCFG(void);

/* Warns unless `value`, ControllerType as read from `inifile` ("" when it is missing or
 * empty), is 3: in any other mode the game does not read the control block. */
void CheckCONTROLLER(const char *value);

/* Warns when button key i's function name `gamefunc`, given `code` by translate_gamefunc_str,
 * names no function of the configuration (an empty name or the default "NULL" is no
 * mistake). */
void CheckBUTTON(uint16_t i, const char *gamefunc, int16_t code);

/* Warns when axis `axis`'s scale, key `key` read as `value` from the text `text`, times -scale
 * (`scale_percent`), leaves the axis dead or, in a game measured, makes one mickey turn further
 * than the game's limit (launcher/scales.h). */
void CheckSCALE(uint16_t axis, const char *key, int32_t value, const char *text);

/* --- The player's sensitivity (sensitivity.cpp) --- */

/* Applies -scale X,Y to `mouseaxis0` and `mouseaxis1` and prints the factors; 0 when the run
 * may go on (also without the option), -1 after a message when its value is wrong. */
int32_t SCALE_Init(void);

/* -scale's percentages across and up and down; 100 each without the option. */
extern int32_t scale_percent[2];

/* --- The carry of what a game's step would lose (carry.cpp) --- */

/* Fills `carry` for the game whose configuration file is `inifile`, from scale_value and
 * scale_percent, with the carry on unless -nocarry; the handler's rules for each axis. */
void CARRY_Init(void);

/* -nocarry: the plain product of mouseaxis0 and mouseaxis1 (each held within
 * CARRY_FACTOR_MAX), nothing carried. */
void CARRY_Plain(void);

/* The handler's carry for one request, step for step as control_isr.S makes it: from carry's
 * counts and rests and the button byte `buttons` (a button of `aim` held: axis 1 aims),
 * control.axes[0] and [1] and the new rests. */
void CARRY_Scale(uint32_t buttons);

/* --- Reading the configuration file (cfgread.cpp) --- */

/* Reads `inifile` in one pass: the values of the [controls] keys cfg_keys lists and the first
 * GAMEFUNC_CODES key names of [KeyDefinitions]; the calls below answer from what it found.
 * They also run it themselves, once, when it has not run. */
void ReadCFG(void);

/* What ini_gets("controls", Key, DefValue, Buffer, BufferSize, inifile) gives. */
int16_t CFG_GetString(const char *Key, const char *DefValue, char *Buffer, int16_t BufferSize);

/* What ini_getl("controls", Key, DefValue, inifile) gives. */
int32_t CFG_GetNumber(const char *Key, int32_t DefValue);

/* What ini_getkey("KeyDefinitions", idx, Buffer, BufferSize, inifile) gives. */
int16_t CFG_GetKeyName(int16_t idx, char *Buffer, int16_t BufferSize);

/* --- The INT 33h driver (mouse.cpp) --- */

extern union REGS inregs;  /* registers handed to the mouse driver (only x.ax set) */
extern union REGS outregs; /* registers the mouse driver returned */

/* 1 when an INT 33h driver is there and its reset reports a mouse, else 0. */
int32_t MOUSE_Init(void);

/* The driver's button byte (bit 0 left, 1 right, 2 middle), 0 to 255. */
int32_t MOUSE_GetButtons(void);

/* The motion since the driver's counters were last read, in mickeys, sign-extended. */
void MOUSE_GetDelta(int32_t *x, int32_t *y);

/* 1 when the driver has the wheel extension and a wheel (INT 33h AX=11h), else 0.  From this
 * call on the driver reports the wheel in function 3 instead of acting on it itself. */
int32_t MOUSE_InitWheel(void);

/* The wheel movement that the last MOUSE_GetButtons brought (BH): notches since the call
 * before it, positive towards the player ("down").  No driver call. */
int8_t MOUSE_GetWheel(void);

/* --- The mouse wheel as two buttons (wheel.cpp) --- */

/* After the driver's reset: reads -wheel and -nowheel, asks the driver for its wheel and maps
 * the wheel's rows.  0 when the run may go on (wheel or none), -1 after a message when an
 * option is wrong. */
int32_t WHEEL_Init(void);

/* --- What the handler reads and writes while the game runs (resident/handler.cpp) --- */

extern ExternalControlInfo control;   /* the one block; its address never changes */
extern int32_t control_started;       /* 1 while CONTROL_ISR is on vector `control.intnum` */
extern uint8_t *control_stack;        /* the handler's private stack, from the heap */
extern uint16_t control_stacksegment; /* SS the handler switches to: the data segment */
extern uint32_t control_stackpointer; /* ESP the handler switches to: the stack + 2040 */
extern uint16_t old_stacksegment;     /* the interrupted SS, saved by the handler */
extern uint32_t old_stackpointer;     /* the interrupted full ESP, saved by the handler */
extern farptr_t oldcontrolvector;     /* the owner of `intnum` before SetupCONTROL */
extern CarryRecord carry;             /* what the handler carries per axis; CTLTEST reads it */

extern int32_t mouseaxis0; /* horizontal scale factor */
extern int32_t mouseaxis1; /* vertical scale factor */

extern uint8_t wheel_mask;    /* WHEEL_UP | WHEEL_DOWN of the mapped rows; 0: no wheel */
extern uint8_t wheel_held;    /* the WHEEL_ bit pressed in the last request, or 0 */
extern int16_t wheel_pending; /* notches still to press: positive down, negative up */

/* Restores the vector, removes the guard and frees the stack when the handler is installed;
 * else does nothing. */
void ShutdownCONTROL(void);

/* Ends the use of the mouse; the driver is left as it is. */
void ShutdownDevice(void);

/* Does nothing: the driver needs no release. */
void MOUSE_Shutdown(void);

/* --- The handler (resident/control_isr.S) --- */

/* The real-mode handler on vector `control.intnum`: samples the mouse when `command` is 1. */
void CONTROL_ISR(void);

/* --- What follows the game (resident/aftergame.cpp) --- */

/* What follows the game names: the game as typed.  Resident on DOS. */
extern char gamename[CONTROL_NAMESIZE];

/* What follows a game's run, given spawnvp's result (the exit code, or -1 with errno): the
 * return line, or why the program run for it (spawn_program: the command interpreter for a
 * batch file) could not run; then ShutdownCONTROL and ShutdownDevice.
 * Returns the game's exit code, or LAUNCH_FAILURE when it did not run.  Resident on DOS: it
 * writes with write(), since the streams are released with the start-up code. */
int EndGAME(int result);
}

#endif /* __ASSEMBLER__ */
#endif
