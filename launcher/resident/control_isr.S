/*
 * CONTROL_ISR: the software-interrupt routine that the game raises for input, and the
 * sampling of the mouse for it.
 *
 * The game calls with its own registers and stack in any state.  On its stack we use only the
 * 6-byte interrupt frame and the 30-byte register save, which also gives back whatever a
 * careless mouse driver changes; the driver itself runs on the private stack.  Up to the last
 * driver call every access to our own variables goes through CS (tiny model: CS is our data
 * segment), since a careless driver may change DS; after it DS is CS, and the caller gets its
 * own back from the save.  No instruction here depends on DF.  FS and GS are never touched.
 *
 * For a request (command 1) the mouse is sampled as GetDeviceInput describes it: INT 33h
 * function 0Bh for the counts; with a wheel, function 11h, which turns the wheel on again after
 * any reset of the driver; then function 3 for the button byte; the counts scaled into axes[0]
 * and axes[1] (with the carry: whole steps of the game, CARRY_Scale), the button byte into
 * buttonstate, and with a wheel its notches as presses (WHEEL_Step).
 * Only AX is set for the driver (none of these functions takes anything else; the other
 * registers hold whatever the game left there), and only the registers each function answers
 * are read.
 */
#include "launcher/launch.h"

    .code16
    .text

/* The carry record's offset, just before the handler: CTLTEST follows the vector here. */
    .type carry_link, @object
carry_link:
    .word carry
    .size carry_link, . - carry_link

/*
 * CONTROL_ISR
 * In:       control.command; for CONTROL_GETINPUT also carry, wheel_mask, wheel_held,
 *           wheel_pending and the private stack (control_stacksegment:control_stackpointer)
 * Out:      for CONTROL_GETINPUT: control.axes[0..1], control.buttonstate, carry's counts and
 *           what waits, wheel_held, wheel_pending; old_stacksegment:old_stackpointer hold the
 *           caller's stack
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

    /* The motion: INT 33h 0Bh; the counts wait in the record until the buttons are known */
    movw $0x0B, %ax
    int $0x33
    movw %cx, %cs:carry + CARRY_OFS_COUNT
    movw %dx, %cs:carry + CARRY_OFS_COUNT + 4

    /* Ask for the wheel before reading it: wheel drivers stop reporting it in BH at every reset
     * (function 0 or 21h) until the next 11h, and a DOS extender may reset the driver at its
     * start, after ours and before the game's first request (DOS/32A and the stand-alone
     * DOS/4GW do).  Asked before every read, the wheel is on for it whoever reset the driver
     * in between; 11h leaves the driver's count alone (functions 0, 3, 5, 6 and 21h clear it),
     * so no notch waits for the next request.  Its answer is not needed. */
    cmpb $0, %cs:wheel_mask
    je .Lbuttons
    movw $0x11, %ax
    int $0x33

    /* The buttons: INT 33h 3, BL (BH is no button, but a wheel's count) */
.Lbuttons:
    movw $3, %ax
    int $0x33

    /* The scaling (CARRY_Scale): each count times its factor joins what waits; the whole
     * steps of the game's rule go to the axis, the rest (toward zero, with its sign) waits in
     * the rule's own place.  With -nocarry every step is one unit and nothing waits: the plain
     * product.  DS is ours from here on (the caller's comes back from its save; no driver call
     * follows).  Axis 1 first, whose rule is aiming's while a button of `aim` is held; SI the
     * axis, DI the rule. */
    pushw %cs
    popw %ds
    movw $4, %si
    movw %si, %di
    testb carry + CARRY_OFS_AIM, %bl
    jz .Lcarry_axis
    shlw %di
.Lcarry_axis:
    movswl carry + CARRY_OFS_COUNT(%si), %eax
    imull carry + CARRY_OFS_PER_MICKEY(%si)
    movl carry + CARRY_OFS_REST(%di), %ecx  /* EDX:EAX += the rest, sign-extended */
    movl %ecx, %ebp
    sarl $31, %ebp
    addl %ecx, %eax
    adcl %ebp, %edx
    idivl carry + CARRY_OFS_DIVISOR(%di)    /* CARRY_Init's bounds keep it in 32 bits */
    movl %edx, carry + CARRY_OFS_REST(%di)
    imull carry + CARRY_OFS_STEP(%di)
    subl carry + CARRY_OFS_BIAS(%di), %eax   /* (whole steps * step - bias) / per */
    sbbl $0, %edx
    idivl carry + CARRY_OFS_PER(%si)
    movl %eax, control + CONTROL_OFS_AXES(%si)
    xorw %di, %di
    subw $4, %si
    jnc .Lcarry_axis

    /* AH, buttonstate's second byte, starts clear for the wheel's press */
    movzbl %bl, %eax
    cmpb $0, wheel_mask
    je .Lstore_buttons

    /* The wheel (WHEEL_Step): BH, its notches since the last request, joins the notches still
     * to press, held within the backlog */
    movsbw %bh, %cx
    addw wheel_pending, %cx
    cmpw $WHEEL_BACKLOG, %cx
    jle .Lbacklog_low
    movw $WHEEL_BACKLOG, %cx
.Lbacklog_low:
    cmpw $-WHEEL_BACKLOG, %cx
    jge .Lpick_notch
    movw $-WHEEL_BACKLOG, %cx

    /* Unless the last request pressed a wheel button, the next notch is pressed now, in AH */
.Lpick_notch:
    cmpb $0, wheel_held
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
    movw %cx, wheel_pending
    movb %ah, wheel_held
    andb wheel_mask, %ah
.Lstore_buttons:
    movl %eax, control + CONTROL_OFS_BUTTONSTATE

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
