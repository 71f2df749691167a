/*
 * The resident part of TSRMOUSE: a scripted INT 33h driver.
 *
 * It answers these functions and returns at once from every other one, registers untouched:
 *   0    reset:   AX, BX = mouse_reset_ax, mouse_reset_bx (FFFFh and the button count when a
 *                 mouse is "present", 0 and 0 when it is "absent"); turns the wheel's report
 *                 in BH off until the next 11h, as CuteMouse and DOSBox Staging do
 *   3    buttons: BX = mouse_button_word, CX = DX = 0 (cursor position); while scripted
 *                 presses remain, BL is the next of them instead; with the wheel extension BH
 *                 is 0, and once 11h has been called (since the last reset) the next scripted
 *                 wheel count instead (0 after the last), as a wheel driver reports the
 *                 notches since the previous call
 *   0Bh  motion:  CX, DX = the next scripted pair; after the last pair, 0 and 0 (a mouse at
 *                 rest), for as many calls as follow
 *   11h  wheel:   only when mouse_wheel is set (the wheel extension): AX = 574Dh, CX = 1 (a
 *                 wheel); without it 11h is as unknown as any other function
 * The registers that a function returns get nonzero high halves on purpose: the interface is
 * 16-bit, and a caller that reads more than the low word must show up in the tests.  Every
 * other register, the flags and the caller's stack beyond the interrupt frame are left alone.
 *
 * The section name puts this code right after the start-up code, so that keeping a short
 * prefix of the image keeps the driver; the installer writes the data words below and keeps
 * everything up to mouse_end.
 */
    .code16
    .section .text.startup.resident, "ax", @progbits

/* reg = the next byte of a scripted list whose next and one-past-the-last addresses are the
 * words at next and end, which then moves on; reg stays as it is after the last. */
    .macro next_byte next, end, reg
    pushw %si
    movw %cs:\next, %si
    cmpw %cs:\end, %si
    jae .Lnext_byte_end\@
    movb %cs:(%si), \reg
    incw %si
    movw %si, %cs:\next
.Lnext_byte_end\@:
    popw %si
    .endm

    .globl mouse_isr
    .type mouse_isr, @function
mouse_isr:
    cmpw $0x0b, %ax
    je 3f
    cmpw $3, %ax
    je 2f
    testw %ax, %ax
    jz 1f
    cmpw $0x11, %ax
    je 5f
    iret
1:  /* reset */
    movb $0, %cs:mouse_wheel_on
    movw %cs:mouse_reset_ax, %ax
    movw %cs:mouse_reset_bx, %bx
    iret
2:  /* button status */
    movl $0xB0B00000, %ebx
    movw %cs:mouse_button_word, %bx
    movl $0xC0C00000, %ecx
    movl $0xD0D00000, %edx
    next_byte press_next, press_end, %bl
    cmpb $0, %cs:mouse_wheel
    je 7f
    xorb %bh, %bh                       /* a wheel driver's BH is the wheel's alone */
    cmpb $0, %cs:mouse_wheel_on
    je 7f
    next_byte wheel_next, wheel_end, %bh
7:  iret
3:  /* motion counters since the previous call */
    movl $0xC1C10000, %ecx
    movl $0xD1D10000, %edx
    pushw %si
    movw %cs:mouse_next, %si
    cmpw %cs:mouse_end, %si
    jae 4f
    movw %cs:(%si), %cx
    movw %cs:2(%si), %dx
    addw $4, %si
    movw %si, %cs:mouse_next
4:  popw %si
    iret
5:  /* the wheel extension: there only when the script asks for it */
    cmpb $0, %cs:mouse_wheel
    je 8f
    movb $1, %cs:mouse_wheel_on
    movw $0x574D, %ax
    movl $0xC2C20001, %ecx
8:  iret
    .size mouse_isr, . - mouse_isr

    .globl mouse_reset_ax, mouse_reset_bx, mouse_button_word, mouse_next, mouse_end
    .globl mouse_pairs, mouse_pairs_limit
    .globl mouse_wheel, mouse_wheel_on, wheel_next, wheel_end, wheel_counts, wheel_counts_limit
    .globl press_next, press_end, press_states, press_states_limit
mouse_reset_ax:     .word 0xFFFF
mouse_reset_bx:     .word 3
mouse_button_word:  .word 0
mouse_next:         .word mouse_pairs       /* next pair to hand out */
mouse_end:          .word mouse_pairs       /* one past the last scripted pair */
wheel_next:         .word wheel_counts      /* next wheel count to hand out */
wheel_end:          .word wheel_counts      /* one past the last scripted count */
mouse_wheel:        .byte 0                 /* 1: the driver has the wheel extension */
mouse_wheel_on:     .byte 0                 /* 1: 11h was called, BH is the wheel's */
wheel_counts:       .skip 64                /* room for 64 signed wheel counts */
wheel_counts_limit:
press_next:         .word press_states      /* next scripted button state (BL) */
press_end:          .word press_states      /* one past the last scripted state */
press_states:       .skip 64                /* room for 64 button states, one per call */
press_states_limit:
    .balign 2
mouse_pairs:        .skip 4 * 64            /* room for 64 (x, y) pairs of signed words */
mouse_pairs_limit:

    .section .note.GNU-stack, "", @progbits
