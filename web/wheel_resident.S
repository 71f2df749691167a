/*
 * The resident part of WEBWHEEL: the browser's wheel, carried in as two keys, becomes the
 * wheel count of the INT 33h wheel extension.
 *
 *   INT 15h AH=4Fh (the BIOS's keyboard intercept, called for every scan code): the make code
 *        of KEY_UP takes one notch up (-1), KEY_DOWN's one notch down (+1), saturating at a
 *        signed byte's ends; both keys' make and break codes are then dropped (CF clear), so
 *        that no program sees them.  Every other call goes on to the previous handler as it was.
 *   INT 33h function 3 (buttons): the previous driver's answer, with the notches gathered since
 *        the last call added to its BH (saturating), as a wheel driver reports them; function 0
 *        (reset) forgets notches not yet read.  Every function goes to the previous driver.
 *
 * The section name puts this code right after the start-up code, so that keeping a short
 * prefix of the image keeps it; the installer fills in the previous vectors and keeps
 * everything up to wheel_end.
 */
    .code16
    .section .text.startup.resident, "ax", @progbits

    .set KEY_UP, 0x57                   /* F11 */
    .set KEY_DOWN, 0x44                 /* F10 */

    .globl wheel_int15
    .type wheel_int15, @function
wheel_int15:
    cmpb $0x4F, %ah
    jne 9f
    pushw %ax
    testb $0x80, %al
    jnz 3f                              /* a break code: dropped below if it is ours */
    cmpb $KEY_UP, %al
    je 1f
    cmpb $KEY_DOWN, %al
    je 2f
    popw %ax
9:  ljmp *%cs:old_int15
1:  cmpb $-128, %cs:wheel_pending
    je 5f
    decb %cs:wheel_pending
    jmp 5f
2:  cmpb $127, %cs:wheel_pending
    je 5f
    incb %cs:wheel_pending
    jmp 5f
3:  andb $0x7F, %al
    cmpb $KEY_UP, %al
    je 5f
    cmpb $KEY_DOWN, %al
    je 5f
    popw %ax
    ljmp *%cs:old_int15
5:  /* dropped: CF clear in the flags that IRET restores (AX, BP, IP, CS, FLAGS on the stack) */
    pushw %bp
    movw %sp, %bp
    andw $0xFFFE, 8(%bp)
    popw %bp
    popw %ax
    iret
    .size wheel_int15, . - wheel_int15

    .globl wheel_int33
    .type wheel_int33, @function
wheel_int33:
    cmpw $3, %ax
    je 2f
    testw %ax, %ax
    jnz 1f
    movb $0, %cs:wheel_pending
1:  ljmp *%cs:old_int33
2:  pushfw
    lcall *%cs:old_int33
    pushw %ax
    xorb %al, %al
    xchgb %al, %cs:wheel_pending        /* one instruction: the keyboard's IRQ cannot split it */
    addb %al, %bh
    jno 4f
    movb $127, %bh                      /* overflow: both were of one sign, AL's */
    testb %al, %al
    jns 4f
    movb $-128, %bh
4:  popw %ax
    iret
    .size wheel_int33, . - wheel_int33

    .globl old_int15, old_int33, wheel_end
old_int15:      .long 0
old_int33:      .long 0
wheel_pending:  .byte 0                 /* notches since the last function 3, up negative */
wheel_end:

    .section .note.GNU-stack, "", @progbits
