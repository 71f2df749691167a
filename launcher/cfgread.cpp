/* The launcher's reading of the game's configuration file: one pass over the file collects the
 * values of the [controls] keys the launcher reads and the key names of [KeyDefinitions], and
 * answers every later question exactly as the per-key reading (ini_gets, ini_getl, ini_getkey on
 * `inifile`) would.  That reading opens the file and scans it from the top once per value and
 * once per position tried: some 130 times for a game's file.  A question the pass did not
 * collect the answer to goes to the per-key reading itself. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ini/ini.h"
#include "ini/ini_shared.h"
#include "launcher/launch.h"

extern "C" {

/* The [controls] keys collected. */
extern const char *const cfg_keys[];
const char *const cfg_keys[CFG_KEYS] = {
    "MouseAnalogScale0",   "MouseAnalogScale1",   "ControllerType",
    "MouseButton0",        "MouseButton1",        "MouseButton2",
    "MouseButtonClicked0", "MouseButtonClicked1", "MouseButtonClicked2"};
}

/* What the pass found; start-up data only (launcher/quillrun.ld releases it with the code). */
static int cfg_done;                              /* the pass has run on `inifile` */
static char cfg_values[CFG_KEYS][INI_BUFFERSIZE]; /* cfg_keys' values, cut but not copied yet */
static quote_option cfg_quotes[CFG_KEYS];         /* how each value is copied out */
static uint8_t cfg_found[CFG_KEYS];               /* 1 where the key is in [controls] */
/* [KeyDefinitions]' first key names as ini_getkey gives them with a CFG_NAMESIZE buffer, and
 * their count: the positions from there on give the empty text. */
static char cfg_names[GAMEFUNC_CODES][CFG_NAMESIZE];
static int16_t cfg_namecount;

/* Where a section stands in the pass: its first header not yet seen, the pass within it, or
 * past it (only the first header of a name is ever searched). */
enum section_state { SECTION_AHEAD, SECTION_INSIDE, SECTION_PAST };

/* Takes the entry whose body is `sp` and separator `ep`, inside [controls]: the value of each
 * collected key it names that has none yet (the first entry of a key wins). */
static void take_control(char *sp, char *ep)
{
    char *end = skiptrailing(ep, sp);
    for (int16_t i = 0; i < CFG_KEYS; i++) {
        if (cfg_found[i] || !namematches(sp, end, cfg_keys[i], strlen(cfg_keys[i])))
            continue;
        /* Kept as the reader has it before its copy, which each caller makes to its own size. */
        strcpy(cfg_values[i], cleanvalue(skipleading(ep + 1), &cfg_quotes[i]));
        cfg_found[i] = 1;
        return; /* the value is cut in place: one key per entry, as names are unique here */
    }
}

/* Takes the entry whose body is `sp` and separator `ep`, inside [KeyDefinitions]: the next
 * position's name; 0 once the enumeration has ended (an empty name ends it). */
static int take_name(char *sp, char *ep)
{
    if (skiptrailing(ep, sp) == sp)
        return 0;
    if (cfg_namecount < GAMEFUNC_CODES) {
        *ep = '\0';
        striptrailing(sp);
        save_strncpy(cfg_names[cfg_namecount], sp, CFG_NAMESIZE, QUOTE_NONE);
    }
    cfg_namecount++;
    return 1;
}

/* The state of a section after the header piece whose body is `sp` (`ep` its ']'). */
static section_state after_header(section_state state, char *sp, char *ep, const char *name)
{
    if (state == SECTION_INSIDE)
        return SECTION_PAST;
    if (state == SECTION_AHEAD && ep != NULL && namematches(sp + 1, ep, name, strlen(name)))
        return SECTION_INSIDE;
    return state;
}

/* The pass: one piece at a time, as the INI reader reads them (INI_BUFFERSIZE bytes at most),
 * through both sections.  A piece whose body begins with '[' ends the section it is in, and may
 * be the first header of the other. */
static void read_pieces(FILE *fp)
{
    char piece[INI_BUFFERSIZE];
    section_state controls = SECTION_AHEAD;
    section_state keys = SECTION_AHEAD;
    int names_open = 1;
    while ((controls != SECTION_PAST || keys != SECTION_PAST) &&
           fgets(piece, INI_BUFFERSIZE, fp) != NULL) {
        char *sp = skipleading(piece);
        if (*sp == '[') {
            char *ep = headerend(sp);
            controls = after_header(controls, sp, ep, "controls");
            keys = after_header(keys, sp, ep, "KeyDefinitions");
            continue;
        }
        char *ep = keyseparator(sp);
        if (ep == NULL || *sp == ';' || *sp == '#')
            continue;
        if (controls == SECTION_INSIDE)
            take_control(sp, ep);
        else if (keys == SECTION_INSIDE && names_open)
            names_open = take_name(sp, ep);
    }
}

/* Runs the pass over `inifile` once; a file that does not open leaves every key absent. */
static void read_once(void)
{
    if (cfg_done)
        return;
    cfg_done = 1;
    memset(cfg_found, 0, sizeof cfg_found);
    cfg_namecount = 0;
    FILE *fp = fopen(inifile, "rt");
    if (fp == NULL)
        return;
    read_pieces(fp);
    fclose(fp);
}

extern "C" {

void ReadCFG(void)
{
    cfg_done = 0;
    read_once();
}

int16_t CFG_GetString(const char *Key, const char *DefValue, char *Buffer, int16_t BufferSize)
{
    read_once();
    for (int16_t i = 0; i < CFG_KEYS && Key != NULL && Buffer != NULL && BufferSize > 0; i++) {
        if (strcmp(Key, cfg_keys[i]) != 0)
            continue;
        if (cfg_found[i])
            save_strncpy(Buffer, cfg_values[i], BufferSize, cfg_quotes[i]);
        else
            save_strncpy(Buffer, DefValue, BufferSize, QUOTE_NONE);
        return (int16_t)strlen(Buffer);
    }
    return ini_gets("controls", Key, DefValue, Buffer, BufferSize, inifile);
}

int32_t CFG_GetNumber(const char *Key, int32_t DefValue)
{
    char buff[64]; /* as ini_getl reads a number */
    if (CFG_GetString(Key, "", buff, sizeof buff) == 0)
        return DefValue;
    int64_t value = strtol(buff, NULL, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    return value < INT32_MIN ? INT32_MIN : (int32_t)value;
}

int16_t CFG_GetKeyName(int16_t idx, char *Buffer, int16_t BufferSize)
{
    read_once();
    if (Buffer == NULL || BufferSize <= 0 || idx < 0 || idx >= GAMEFUNC_CODES ||
        BufferSize > CFG_NAMESIZE)
        return ini_getkey("KeyDefinitions", idx, Buffer, BufferSize, inifile);
    if (idx < cfg_namecount)
        save_strncpy(Buffer, cfg_names[idx], BufferSize, QUOTE_NONE);
    else
        Buffer[0] = '\0'; /* no name there: the empty text, and nothing more is written */
    return (int16_t)strlen(Buffer);
}
}
