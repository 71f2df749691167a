/* The game's configuration file as the launcher and CTLTEST both read it, so that what
 * CTLTEST's check says is what the launcher does: the file's names, the [controls] keys and
 * the scale where the file has none.  Only #defines of literals, for arrays' initializers and
 * for the calls that read a key. */
#ifndef QR_LAUNCHER_CFGRULES_H
#define QR_LAUNCHER_CFGRULES_H

/* The four games' files, in the order they are searched for in the current folder: the first
 * one found is the game's. */
#define CFG_NAME_BLOOD   "BLOOD.CFG"
#define CFG_NAME_REDNECK "REDNECK.CFG"
#define CFG_NAME_SW      "SW.CFG"
#define CFG_NAME_DUKE3D  "DUKE3D.CFG"
#define CFG_SEARCH_ORDER CFG_NAME_BLOOD, CFG_NAME_REDNECK, CFG_NAME_SW, CFG_NAME_DUKE3D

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

#endif
