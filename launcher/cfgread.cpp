/* The launcher's reading of the game's configuration file: one pass over the file (ini_pass)
 * collects the values of the [controls] keys the launcher reads and the key names of
 * [KeyDefinitions], and answers every later question as ini_gets, ini_getl and ini_getkey on
 * `inifile` would.  Each of those opens the file and scans it from the top: some 130 times for
 * a game's file, once per value and once per position tried.  A question the pass did not
 * collect the answer to goes to them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ini/ini.h"
#include "launcher/cfgrules.h"
#include "launcher/launch.h"

extern "C" {

/* The [controls] keys collected. */
extern const char *const cfg_keys[];
const char *const cfg_keys[CFG_KEYS] = {CFG_KEYS_SCALE, CFG_KEY_CONTROLLER, CFG_KEYS_BUTTON,
                                        CFG_KEY_AIMING};
}

/* What the pass found; start-up data only (launcher/quillrun.ld releases it with the code). */
static int cfg_done;                              /* the pass has run on `inifile` */
static char cfg_values[CFG_KEYS][INI_BUFFERSIZE]; /* cfg_keys' values, as ini_gets has them */
static uint8_t cfg_found[CFG_KEYS];               /* 1 where the key is in [controls] */
/* [KeyDefinitions]' first key names as ini_getkey gives them with a CFG_NAMESIZE buffer, and
 * their count: the positions from there on give the empty text. */
static char cfg_names[GAMEFUNC_CODES][CFG_NAMESIZE];
static int16_t cfg_namecount;

static cfg_sections cfg_at; /* where the pass stands in [controls] and [KeyDefinitions] */
static int cfg_names_open;  /* 0 once an empty name has ended [KeyDefinitions]' positions */

/* Copies `text` into the `size` bytes at `dest`, cut to fit and terminated, as the INI reader
 * copies a plain text out. */
static void copy_cut(char *dest, const char *text, int16_t size)
{
    strncpy(dest, text, (size_t)size);
    dest[size - 1] = '\0';
}

/* 1 when `name` is `wanted`, ignoring case, as the INI reader compares names. */
static int same_name(const char *name, const char *wanted)
{
    return stricmp(name, wanted) == 0;
}

/* Takes an entry of [controls]: the value of the collected key it names, unless that key has
 * one already (the first entry of a key wins). */
static void take_control(const char *Key, const char *Value)
{
    for (int16_t i = 0; i < CFG_KEYS; i++) {
        if (cfg_found[i] || !same_name(Key, cfg_keys[i]))
            continue;
        strcpy(cfg_values[i], Value);
        cfg_found[i] = 1;
        return;
    }
}

/* Takes an entry of [KeyDefinitions]: the next position's name; 0 once the enumeration has
 * ended (an empty name ends it). */
static int take_name(const char *Key)
{
    if (Key[0] == '\0')
        return 0;
    if (cfg_namecount < GAMEFUNC_CODES)
        copy_cut(cfg_names[cfg_namecount], Key, CFG_NAMESIZE);
    cfg_namecount++;
    return 1;
}

/* The pass's callback: each header moves both sections on, each entry goes to the section it
 * is in; the pass ends once both sections are past. */
STARTUP_CALLBACK static int take_entry(const char *Section, const char *Key, const char *Value,
                                       void *)
{
    if (Key == NULL)
        return cfg_sections_header(&cfg_at, Section);
    if (cfg_at.controls == CFG_SECTION_INSIDE)
        take_control(Key, Value);
    else if (cfg_at.keys == CFG_SECTION_INSIDE && cfg_names_open)
        cfg_names_open = take_name(Key);
    return 1;
}

/* Runs the pass over `inifile` once; a file that does not open leaves every key absent. */
static void read_once(void)
{
    if (cfg_done)
        return;
    cfg_done = 1;
    memset(cfg_found, 0, sizeof cfg_found);
    cfg_namecount = 0;
    cfg_at.controls = cfg_at.keys = CFG_SECTION_AHEAD;
    cfg_names_open = 1;
    ini_pass(take_entry, NULL, inifile);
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
        copy_cut(Buffer, cfg_found[i] ? cfg_values[i] : DefValue, BufferSize);
        return (int16_t)strlen(Buffer);
    }
    return ini_gets(CFG_SECTION_CONTROLS, Key, DefValue, Buffer, BufferSize, inifile);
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
        return ini_getkey(CFG_SECTION_KEYS, idx, Buffer, BufferSize, inifile);
    if (idx < cfg_namecount)
        copy_cut(Buffer, cfg_names[idx], BufferSize);
    else
        Buffer[0] = '\0'; /* no name there: the empty text, and nothing more is written */
    return (int16_t)strlen(Buffer);
}
}
