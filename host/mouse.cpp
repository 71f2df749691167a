// The simulated DOS's mouse driver: a scripted INT 33h with the motion, the buttons and the
// wheel's notches a test gives it.
#include <string.h>

#include <dos.h>

#include "dossim.h"
#include "dossim_parts.h"

using namespace sim;

static uint16_t mouse_reset_ax;
int sim::mouse_installed;
static uint16_t mouse_bx;
static std::vector<int16_t> mouse_motion; // pairs cx, dx
static size_t mouse_next;
static int mouse_wheel;    // 1: function 11h reports the wheel extension
static int mouse_wheel_on; // 11h has been called: BH is the wheel's count
static std::vector<int8_t> mouse_notches;
static size_t mouse_next_notch;

void sim::reset_mouse(void)
{
    mouse_reset_ax = 0;
    mouse_installed = 0;
    mouse_bx = 0;
    mouse_motion.clear();
    mouse_next = 0;
    mouse_wheel = mouse_wheel_on = 0;
    mouse_notches.clear();
    mouse_next_notch = 0;
}

// The scripted INT 33h driver: functions 0, 3, 0Bh and, with a wheel, 11h; others leave the
// registers alone.  Once 11h has been called, function 3 hands out the scripted wheel counts
// in BH, one per call (0 after the last), as a wheel driver does; a reset turns that off
// again until the next 11h, as CuteMouse does.
void sim::mouse_driver(union REGS *r)
{
    switch (r->x.ax) {
    case 0x00:
        mouse_wheel_on = 0;
        r->x.ax = mouse_reset_ax;
        r->x.bx = mouse_reset_ax == 0xFFFF ? 2 : 0;
        break;
    case 0x03:
        r->x.bx = mouse_bx;
        if (mouse_wheel_on) {
            int8_t notches = 0;
            if (mouse_next_notch < mouse_notches.size())
                notches = mouse_notches[mouse_next_notch++];
            r->h.bh = (uint8_t)notches;
        }
        r->x.cx = 320;
        r->x.dx = 100;
        break;
    case 0x11:
        if (mouse_wheel) {
            mouse_wheel_on = 1;
            r->x.ax = 0x574D;
            r->x.bx = 0;
            r->x.cx = 1;
        }
        break;
    case 0x0B:
        r->x.cx = r->x.dx = 0;
        if (mouse_next < mouse_motion.size()) {
            r->x.cx = (uint16_t)mouse_motion[mouse_next];
            r->x.dx = (uint16_t)mouse_motion[mouse_next + 1];
            mouse_next += 2;
        }
        break;
    }
}

void dossim_mouse_install(uint16_t reset_ax)
{
    mouse_installed = 1;
    mouse_reset_ax = reset_ax;
    *dossim_byte(FP_SEG(DOSSIM_MOUSE), FP_OFF(DOSSIM_MOUSE)) = 0xEB; // a short jump
    dossim_set_ivt(0x33, DOSSIM_MOUSE);
}

void dossim_mouse_buttons(uint16_t bx)
{
    mouse_bx = bx;
}

void dossim_mouse_wheel(const std::vector<int8_t> &notches)
{
    mouse_wheel = 1;
    mouse_notches = notches;
    mouse_next_notch = 0;
}

void dossim_mouse_motion(int16_t cx, int16_t dx)
{
    mouse_motion.push_back(cx);
    mouse_motion.push_back(dx);
}
