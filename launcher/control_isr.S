/*
 * CONTROL_ISR: the software-interrupt routine that the game raises for input.
 *
 * The game calls with its own registers and stack in any state.  On its stack we use only the
 * 6-byte interrupt frame and the 30-byte register save; everything else runs on the private
 * stack.  The compiled C++ we call is 32-bit code in a 16-bit segment: it needs DS = ES = SS,
 * DF clear and a stack pointer whose high half is zero, so the handler establishes all four and
 * puts the caller's full ESP back afterwards.  FS and GS are never touched on this path.
 */
    .code16
    .text

    /* Offset of `command` within the control block; launch.h asserts the layout. */
    .set CONTROL_COMMAND, 102
    .set CONTROL_GETINPUT, 1

    .globl CONTROL_ISR
    .type CONTROL_ISR, @function
CONTROL_ISR:
    pushl %eax
    pushl %ebx
    pushl %ecx
    pushl %edx
    pushw %es
    pushw %ds
    pushl %esi
    pushl %edi
    pushw %bp

    /* Tiny model: our data segment is our code segment.  Going through AX (already saved)
     * keeps the caller's stack free of a push/pop pair. */
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es

    movw %ss, old_stacksegment
    movl %esp, old_stackpointer
    movw control_stacksegment, %ss
    movl control_stackpointer, %esp     /* in the shadow of the SS load: never split */
    cld

    cmpw $CONTROL_GETINPUT, control + CONTROL_COMMAND
    jne 1f
    calll GetDeviceInput
1:
    movw old_stacksegment, %ss
    movl old_stackpointer, %esp         /* in the shadow of the SS load: never split */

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
