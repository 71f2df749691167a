/* QUILLRUN: gives a Build-engine game the mouse through its external control interface. */
#include <stdio.h>

#include "launcher/launch.h"

const char usage_line[] =
    "Usage: QUILLRUN [-scale X,Y] [-wheel UP,DOWN | -nowheel] [-vector 0x<num>]\n"
    "                [-noumb] [-nocarry] -launch GAME.EXE [the game's arguments]\n";

/* Also what start-up prints when DOS has too little memory for the launcher (dos/crt0.S), so
 * that the player sees whose message it is. */
const char program_banner[] = "Quillrun - Fixed mouse driver for (some) Build Engine games.\n"
                              "Written by the Quillrun authors\n"
                              "Version 0.6\n";

/* 1 when "?" or "help" is an option of Quillrun's, that is before the game's own arguments
 * (from the second one after the launch option on, they belong to the game). */
static int32_t help_wanted(void)
{
    int16_t launch = CheckParm("launch");
    int16_t first_game_arg = launch != 0 ? (int16_t)(launch + 2) : (int16_t)myargc;
    int16_t p = CheckParm("?");
    if (p == 0 || p >= first_game_arg)
        p = CheckParm("help");
    return p != 0 && p < first_game_arg;
}

int main(int argc, char **argv)
{
    myargc = argc;
    myargv = argv;
    printf("%s", program_banner);
    /* Help reads no file and touches neither the mouse nor a vector. */
    if (help_wanted()) {
        printf("%s"
               "Run it in the game's folder; its BLOOD.CFG, REDNECK.CFG, SW.CFG or DUKE3D.CFG\n"
               "gives the mouse settings and must say ControllerType = 3.\n"
               "  -launch  the game's program (a .BAT runs through COMSPEC), then the game's\n"
               "           own arguments, e.g. QUILLRUN -launch DUKE3D.EXE -map e1l2.map\n"
               "  -vector  interrupt for the game's requests: a free one of 0x30 to 0xFF but\n"
               "           not 0x33, 0x41, 0x43, 0x46 or 0x70 to 0x77 (by default the first\n"
               "           free one of 0x60 to 0x66)\n"
               "  -wheel   functions of wheel up and down from [KeyDefinitions], as UP,DOWN\n"
               "           (by default Previous_Weapon,Next_Weapon; where the driver has one)\n"
               "  -nowheel leaves the mouse wheel alone\n"
               "  -noumb   keeps Quillrun in conventional memory while the game runs (by\n"
               "           default it moves to upper memory where DOS has a free block)\n"
               "  -nocarry gives the game each request's plain product: without it, what the\n"
               "           game's steps would lose of slow motion waits for the next request\n"
               "  -scale   sensitivity across and up and down, as X,Y percentages of the CFG's\n"
               "           scales from -1000 to 1000: 0 turns an axis off, a negative value\n"
               "           reverses it, e.g. -scale 50,0 for half the turning and no walking\n"
               "  -?       this text (also /? or -help)\n"
               "CTLTEST -check checks the game's mouse setup; QUILLRUN.TXT tells all.\n",
               usage_line);
        return 0;
    }
    if (!CheckFORMS())
        return LAUNCH_FAILURE;
    FindCFG();
    ResetCONTROL();
    if (InitializeDevice() != 0)
        return LAUNCH_FAILURE;
    /* LaunchGAME ends with ShutdownDevice: on DOS the game's run is the program's last act. */
    return LaunchGAME();
}
