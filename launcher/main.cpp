/* QUILLRUN: gives a Build-engine game the mouse through its external control interface. */
#include <stdio.h>

#include "launcher/launch.h"

int main(int argc, char **argv)
{
    myargc = argc;
    myargv = argv;
    printf("Quillrun - Fixed mouse driver for (some) Build Engine games.\n"
           "Written by the Quillrun authors\n"
           "Version 0.6\n");
    FindCFG();
    ResetCONTROL();
    if (InitializeDevice() != 0)
        return LAUNCH_FAILURE;
    int32_t status = LaunchGAME();
    ShutdownDevice();
    return status;
}
