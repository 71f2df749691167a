// The host's stand-in for the real-mode handler: what CONTROL_ISR does once it is on its own
// stack with the launcher's segments loaded.  The register and stack work itself is checked on
// the real machine code under the CPU emulator.
#include "launcher/launch.h"

extern "C" void CONTROL_ISR(void)
{
    if (control.command == CONTROL_GETINPUT)
        GetDeviceInput();
}
