/* The game's configuration file as the launcher and CTLTEST both read it, so that what
 * CTLTEST's check says is what the launcher does: the file's names, its two sections and the
 * [controls] keys, the scale where the file has none, and where a pass over the file stands in
 * the sections.  #defines of literals, for arrays' initializers and for the calls that read a
 * key, and one small inline step. */
#ifndef QR_LAUNCHER_CFGRULES_H
#define QR_LAUNCHER_CFGRULES_H
#include <string.h>

/* The four games' files, in the order they are searched for in the current folder: the first
 * one found is the game's. */
#define CFG_NAME_BLOOD   "BLOOD.CFG"
#define CFG_NAME_REDNECK "REDNECK.CFG"
#define CFG_NAME_SW      "SW.CFG"
#define CFG_NAME_DUKE3D  "DUKE3D.CFG"
#define CFG_SEARCH_ORDER CFG_NAME_BLOOD, CFG_NAME_REDNECK, CFG_NAME_SW, CFG_NAME_DUKE3D

/* The sections read, names matched without regard to case. */
#define CFG_SECTION_CONTROLS "controls"
#define CFG_SECTION_KEYS     "KeyDefinitions"

/* The [controls] keys.  The six button keys in the order they are mapped: key i goes to the
 * block's buttonmap[i % 3][i / 3].  The scale keys horizontal then vertical. */
#define CFG_KEYS_BUTTON                                                                            \
    "MouseButton0", "MouseButton1", "MouseButton2", "MouseButtonClicked0", "MouseButtonClicked1",  \
        "MouseButtonClicked2"
#define CFG_KEY_SCALE0     "MouseAnalogScale0"
#define CFG_KEY_SCALE1     "MouseAnalogScale1"
#define CFG_KEYS_SCALE     CFG_KEY_SCALE0, CFG_KEY_SCALE1
#define CFG_KEY_CONTROLLER "ControllerType"
#define CFG_KEY_AIMING     "MouseAiming"

/* A scale key's value where the file has none (or no number), before the division by 256. */
#define CFG_SCALE_DEFAULT 65554

/* Where each section stands in a pass over the file (ini_pass): its first header not yet seen,
 * the pass within it, or past it, since a read looks only under the first header of a name. */
enum cfg_section_state { CFG_SECTION_AHEAD, CFG_SECTION_INSIDE, CFG_SECTION_PAST };
struct cfg_sections {
    cfg_section_state controls, keys;
};

/* Moves one section's state on past a header named `header`. */
static inline cfg_section_state cfg_section_after(cfg_section_state state, const char *header,
                                                  const char *name)
{
    if (state == CFG_SECTION_INSIDE)
        return CFG_SECTION_PAST;
    if (state == CFG_SECTION_AHEAD && stricmp(header, name) == 0)
        return CFG_SECTION_INSIDE;
    return state;
}

/* Moves both sections on past a header named `header`; 0 once both are past, when the pass
 * may end. */
static inline int cfg_sections_header(cfg_sections *sections, const char *header)
{
    sections->controls = cfg_section_after(sections->controls, header, CFG_SECTION_CONTROLS);
    sections->keys = cfg_section_after(sections->keys, header, CFG_SECTION_KEYS);
    return sections->controls != CFG_SECTION_PAST || sections->keys != CFG_SECTION_PAST;
}

#endif
