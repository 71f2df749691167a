/*
 * write(handle, buf, n): n bytes to a DOS handle at once, as text (each LF as CR LF), with no
 * stream: what a program can still write with once its streams are released, so it is
 * resident (io.h).  One INT 21h 40h per run of bytes up to a LF, one per CR LF.  Offsets and
 * counts fit 16 bits in our one segment; the result is 32 bits, as the C caller expects.
 */
    .code16
    .text
    .globl write
    .type write, @function
write:
    pushl %ebx
    pushl %esi
    pushl %edi
    /* ebx, esi, edi 0..11, return 12, handle 16, buf 20, n 24 */
    movw 16(%esp), %bx
    movw 20(%esp), %si
    movw 24(%esp), %di
    addw %si, %di                   /* DI: the end of the source */
1:  cmpw %di, %si
    jae 5f
    movw %si, %dx                   /* DX: this run's first byte */
2:  cmpw %di, %si
    jae 3f
    cmpb $'\n', (%si)
    je 3f
    incw %si
    jmp 2b
3:  movw %si, %cx
    subw %dx, %cx                   /* CX: the bytes up to the LF */
    jz 4f
    callw put
    jc 8f
    subw %cx, %si                   /* back by what was not written (a full disk) */
    addw %ax, %si
    cmpw %cx, %ax
    je 1b
    jmp 5f
4:  movw $crlf, %dx                 /* at a LF: CR LF */
    movw $2, %cx
    callw put
    jc 6f
    cmpw %cx, %ax
    jne 5f
    incw %si
    jmp 1b
5:  movzwl %si, %eax                /* the count of source bytes written */
    subw 20(%esp), %ax
    jmp 7f
8:  movw %dx, %si                   /* refused: nothing of this run went out */
6:  movzwl %si, %eax                /* DOS refused: what was written before, or -1 */
    subw 20(%esp), %ax
    jnz 7f
    decl %eax
7:  popl %edi
    popl %esi
    popl %ebx
    retl

/* INT 21h 40h: CX bytes at DX to handle BX. */
put:
    movw $0x4000, %ax
    int $0x21
    retw
    .size write, . - write

    .section .rodata
crlf:
    .ascii "\r\n"

    .section .note.GNU-stack, "", @progbits
