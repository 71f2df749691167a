/*
 * The resident part of TSRMOUSE: a scripted INT 33h driver.
 *
 * It answers three functions and returns at once from every other one, registers untouched:
 *   0    reset:   AX, BX = mouse_reset_ax, mouse_reset_bx (FFFFh and the button count when a
 *                 mouse is "present", 0 and 0 when it is "absent")
 *   3    buttons: BX = mouse_button_word, CX = DX = 0 (cursor position)
 *   0Bh  motion:  CX, DX = the next scripted pair; after the last pair, 0 and 0 (a mouse at
 *                 rest), for as many calls as follow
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

    .globl mouse_isr
    .type mouse_isr, @function
mouse_isr:
    cmpw $0x0b, %ax
    je 3f
    cmpw $3, %ax
    je 2f
    testw %ax, %ax
    jz 1f
    iret
1:  /* reset */
    movw %cs:mouse_reset_ax, %ax
    movw %cs:mouse_reset_bx, %bx
    iret
2:  /* button status */
    movl $0xB0B00000, %ebx
    movw %cs:mouse_button_word, %bx
    movl $0xC0C00000, %ecx
    movl $0xD0D00000, %edx
    iret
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
    .size mouse_isr, . - mouse_isr

    .globl mouse_reset_ax, mouse_reset_bx, mouse_button_word, mouse_next, mouse_end
    .globl mouse_pairs, mouse_pairs_limit
mouse_reset_ax:     .word 0xFFFF
mouse_reset_bx:     .word 3
mouse_button_word:  .word 0
mouse_next:         .word mouse_pairs       /* next pair to hand out */
mouse_end:          .word mouse_pairs       /* one past the last scripted pair */
    .balign 2
mouse_pairs:        .skip 4 * 64            /* room for 64 (x, y) pairs of signed words */
mouse_pairs_limit:

    .section .note.GNU-stack, "", @progbits
