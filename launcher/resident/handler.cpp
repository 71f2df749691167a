/* What the handler reads and writes while the game runs, and its removal with the device's
 * shutdown after the game. */
#include <stdlib.h>
#include <dos.h>

#include "launcher/launch.h"

extern "C" {

ExternalControlInfo control;
int32_t control_started;
uint8_t *control_stack;
uint16_t control_stacksegment;
uint32_t control_stackpointer;
uint16_t old_stacksegment;
uint32_t old_stackpointer;
farptr_t oldcontrolvector;

int32_t mouseaxis0;
int32_t mouseaxis1;
/* Its rules come from CARRY_Init, at start-up before SetupCONTROL installs the handler. */
CarryRecord carry = {CARRY_SIGNATURE, CARRY_VERSION, 0, 0, 0, 0, 0, {}, {}, {}, {}, {}, {}};
uint8_t wheel_mask;
uint8_t wheel_held;
int16_t wheel_pending;

void ShutdownCONTROL(void)
{
    if (!control_started)
        return;
    control_started = 0;
    setvect(control.intnum, oldcontrolvector);
    unguard_vector();
    free(control_stack);
    control_stack = NULL;
}

void ShutdownDevice(void)
{
    MOUSE_Shutdown();
}

void MOUSE_Shutdown(void) {}
}
