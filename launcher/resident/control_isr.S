/*
 * CONTROL_ISR: the software-interrupt routine that the game raises for input, and the
 * sampling of the mouse for it.
 *
 * The game calls with its own registers and stack in any state.  On its stack we use only the
 * 6-byte interrupt frame and the 30-byte register save, which also gives back whatever a
 * careless mouse driver changes; the driver itself runs on the private stack.  Every access
 * to our own variables goes through CS (tiny model: CS is our data segment), so DS and ES
 * keep the caller's values, and no instruction here depends on DF.  FS and GS are never
 * touched.
 *
 * For a request (command 1) the mouse is sampled as GetDeviceInput describes it: INT 33h
 * function 0Bh, both counts times their scales into axes[0] and axes[1]; with a wheel, function
 * 11h, which turns the wheel on again after any reset of the driver; then function 3 for the
 * button byte into buttonstate, and with a wheel its notches as presses (WHEEL_Step).
 * Only AX is set for the driver (none of these functions takes anything else; the other
 * registers hold whatever the game left there), and only the registers each function answers
 * are read.
 */
#include "launcher/launch.h"

    .code16
    .text

/*
 * CONTROL_ISR
 * In:       control.command; for CONTROL_GETINPUT also mouseaxis0/1, wheel_mask, wheel_held,
 *           wheel_pending and the private stack (control_stacksegment:control_stackpointer)
 * Out:      for CONTROL_GETINPUT: control.axes[0..1], control.buttonstate, wheel_held,
 *           wheel_pending; old_stacksegment:old_stackpointer hold the caller's stack
 * Clobbers: nothing of the caller's (every register and the flags come back as they were)
 */
    .globl CONTROL_ISR
    .type CONTROL_ISR, @function
CONTROL_ISR:
    /* Save the caller's registers on the caller's stack */
    pushl %eax
    pushl %ebx
    pushl %ecx
    pushl %edx
    pushw %es
    pushw %ds
    pushl %esi
    pushl %edi
    pushw %bp

    /* Any other command: back at once */
    cmpw $CONTROL_GETINPUT, %cs:control + CONTROL_OFS_COMMAND
    jne .Lrestore_registers

    /* Switch to the private stack */
    movw %ss, %cs:old_stacksegment
    movl %esp, %cs:old_stackpointer
    movw %cs:control_stacksegment, %ss
    movl %cs:control_stackpointer, %esp /* in the shadow of the SS load: never split */
    /* The caller's save holds BP only: the high half of EBP, which a careless driver may
     * change, waits on the private stack.  The driver meets DF clear, as it met it behind
     * the C library's int86. */
    pushl %ebp
    cld

    /* The motion: INT 33h 0Bh, each count times its scale */
    movw $0x0B, %ax
    int $0x33
    movswl %cx, %eax
    imull %cs:mouseaxis0, %eax          /* the low 32 bits of the product, as in C */
    movl %eax, %cs:control + CONTROL_OFS_AXES
    movswl %dx, %eax
    imull %cs:mouseaxis1, %eax
    movl %eax, %cs:control + CONTROL_OFS_AXES + 4

    /* Without a wheel: the buttons, INT 33h 3, BL alone (BH is no button) */
    cmpb $0, %cs:wheel_mask
    je .Lbuttons_only

    /* Ask for the wheel before reading it: wheel drivers stop reporting it in BH at every reset
     * (function 0 or 21h) until the next 11h, and a DOS extender may reset the driver at its
     * start, after ours and before the game's first request (DOS/32A and the stand-alone
     * DOS/4GW do).  Asked before every read, the wheel is on for it whoever reset the driver
     * in between; 11h leaves the driver's count alone (functions 0, 3, 5, 6 and 21h clear it),
     * so no notch waits for the next request.  Its answer is not needed. */
    movw $0x11, %ax
    int $0x33

    /* The buttons: INT 33h 3, BL; AH, buttonstate's second byte, starts clear for the
     * wheel's press */
    movw $3, %ax
    int $0x33
    movzbl %bl, %eax

    /* The wheel (WHEEL_Step): BH, its notches since the last request, joins the notches still
     * to press, held within the backlog */
    movsbw %bh, %cx
    addw %cs:wheel_pending, %cx
    cmpw $WHEEL_BACKLOG, %cx
    jle .Lbacklog_low
    movw $WHEEL_BACKLOG, %cx
.Lbacklog_low:
    cmpw $-WHEEL_BACKLOG, %cx
    jge .Lpick_notch
    movw $-WHEEL_BACKLOG, %cx

    /* Unless the last request pressed a wheel button, the next notch is pressed now, in AH */
.Lpick_notch:
    cmpb $0, %cs:wheel_held
    jne .Lkeep_wheel
    testw %cx, %cx
    jz .Lkeep_wheel
    jg .Lnotch_down
    movb $WHEEL_UP, %ah
    incw %cx
    jmp .Lkeep_wheel
.Lnotch_down:
    movb $WHEEL_DOWN, %ah
    decw %cx

    /* Keep the wheel's state; the press stays in buttonstate's second byte (AH) where its
     * row is mapped */
.Lkeep_wheel:
    movw %cx, %cs:wheel_pending
    movb %ah, %cs:wheel_held
    andb %cs:wheel_mask, %ah
    jmp .Lstore_buttons

.Lbuttons_only:
    movw $3, %ax
    int $0x33
    movzbl %bl, %eax
.Lstore_buttons:
    movl %eax, %cs:control + CONTROL_OFS_BUTTONSTATE

    /* Back to the caller's stack */
.Lleave_private_stack:
    popl %ebp
    movw %cs:old_stacksegment, %ss
    movl %cs:old_stackpointer, %esp     /* in the shadow of the SS load: never split */

    /* Restore the caller's registers */
.Lrestore_registers:
    popw %bp
    popl %edi
    popl %esi
    popw %ds
    popw %es
    popl %edx
    popl %ecx
    popl %ebx
    popl %eax
    iret
    .size CONTROL_ISR, . - CONTROL_ISR

    .section .note.GNU-stack, "", @progbits
