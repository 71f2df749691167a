/*
 * An interrupt routine that behaves like an unfriendly driver, and a caller that checks what
 * int86 gives back after it.
 *
 * test_isr adds 0101h, 0202h ... 0606h to AX, BX, CX, DX, SI and DI, returns carry set when
 * the new AX is odd, and on the way out sets the high halves of EBX, ESI, EDI, EBP and ESP,
 * loads 0 into DS and ES and sets DF.  It returns with RETF 2, as drivers do that report
 * through the flags, so none of this is undone by an IRET.
 */
    .code16
    .text
    .globl test_isr
    .type test_isr, @function
test_isr:
    addw $0x0101, %ax
    addw $0x0202, %bx
    addw $0x0303, %cx
    addw $0x0404, %dx
    addw $0x0505, %si
    addw $0x0606, %di
    orl $0xDEAD0000, %ebx
    orl $0xDEAD0000, %esi
    orl $0xDEAD0000, %edi
    movl $0xDEADBEEF, %ebp
    pushw $0
    popw %ds
    pushw $0
    popw %es
    orl $0x5A5A0000, %esp
    std
    testb $1, %al
    jz 1f
    stc
    lret $2
1:  clc
    lret $2
    .size test_isr, . - test_isr

/*
 * int int86_checked(int intno, union REGS *in, union REGS *out)
 * Calls int86 with known values in EBX, ESI, EDI and EBP and returns a bit set of what came
 * back wrong: 1 EBX, 2 ESI, 4 EDI, 8 EBP, 16 DS, 32 ES (both must equal CS again), 64 DF
 * set, 128 a high half in ESP.
 */
    .globl int86_checked
    .type int86_checked, @function
int86_checked:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    /* return 16, intno 20, in 24, out 28; each push moves them 4 further */
    pushl 28(%esp)
    pushl 28(%esp)
    pushl 28(%esp)
    movl $0x11112222, %ebx
    movl $0x33334444, %esi
    movl $0x55556666, %edi
    movl $0x77778888, %ebp
    calll int86
    addl $12, %esp
    xorl %eax, %eax
    cmpl $0x11112222, %ebx
    je 1f
    orb $1, %al
1:  cmpl $0x33334444, %esi
    je 2f
    orb $2, %al
2:  cmpl $0x55556666, %edi
    je 3f
    orb $4, %al
3:  cmpl $0x77778888, %ebp
    je 4f
    orb $8, %al
4:  movw %cs, %dx
    movw %ds, %cx
    cmpw %cx, %dx
    je 5f
    orb $16, %al
5:  movw %es, %cx
    cmpw %cx, %dx
    je 6f
    orb $32, %al
6:  pushfw
    popw %cx
    testw $0x0400, %cx
    jz 7f
    orb $64, %al
7:  movl %esp, %ecx
    shrl $16, %ecx
    jz 8f
    orb $128, %al
8:  popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
    .size int86_checked, . - int86_checked

    .section .note.GNU-stack, "", @progbits
