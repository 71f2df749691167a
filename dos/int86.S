/*
 * int86: a software interrupt with the registers of a REGS block.
 *
 * This routine runs inside the launcher's input handler, so it stays short and calls no DOS
 * service.  It keeps EBX, ESI, EDI and EBP in full width (the compiled caller relies on them),
 * puts back DS and ES, which a driver may change, clears DF and drops any high half of ESP
 * that the driver left behind.  FS and GS are not touched.  The interrupt number must sit in
 * the INT instruction itself, so it is written there before each call; the jump after the
 * write keeps a 386 from running a copy of the old byte already in its prefetch queue.
 */
    .code16
    .text

/*
 * int86 (C: int int86(int intno, union REGS *in, union REGS *out))
 * In:       intno, in and out on the stack (32 bits each); *in's AX, BX, CX, DX, SI, DI
 * Out:      *out: the six registers as the interrupt left them, CFLAG and FLAGS; EAX = AX
 * Clobbers: ECX, EDX, the flags (EBX, ESI, EDI, EBP, DS, ES kept; DF clear)
 */
    .globl int86
    .type int86, @function
int86:
    /* Save what the C caller keeps */
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    /* es 0, ds 2, edi 4, esi 8, ebx 12, ebp 16, return 20, intno 24, in 28, out 32 */

    /* The interrupt number into the INT instruction, and the prefetch queue flushed */
    movb 24(%esp), %al
    movb %al, %cs:int86_vector
    jmp .Lload_registers

    /* The registers of *in, then the interrupt */
.Lload_registers:
    movl 28(%esp), %edi
    movzwl 0(%edi), %eax
    movzwl 2(%edi), %ebx
    movzwl 4(%edi), %ecx
    movzwl 6(%edi), %edx
    movzwl 8(%edi), %esi
    movzwl 10(%edi), %edi
    .byte 0xcd                  /* INT imm8 */
int86_vector:
    .byte 0

    /* Whatever the driver left: ESP's high half dropped, DF cleared, DS and ES back */
    movzwl %sp, %esp
    pushfw
    cld
    /* flags 0, es 2, ds 4, edi 6, esi 10, ebx 14, ebp 18, return 22, intno 26, in 30, out 34 */
    movw 4(%esp), %ds
    movw 2(%esp), %es

    /* The registers into *out */
    movl 34(%esp), %ebp
    movw %ax, %ds:0(%ebp)
    movw %bx, %ds:2(%ebp)
    movw %cx, %ds:4(%ebp)
    movw %dx, %ds:6(%ebp)
    movw %si, %ds:8(%ebp)
    movw %di, %ds:10(%ebp)
    popw %cx
    movw %cx, %ds:14(%ebp)
    andw $1, %cx
    movw %cx, %ds:12(%ebp)
    movzwl %ax, %eax

    /* Back to the C caller */
    addl $4, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
    .size int86, . - int86

    .section .note.GNU-stack, "", @progbits
