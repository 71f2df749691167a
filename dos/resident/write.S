/*
 * write(handle, buf, n): n bytes to a DOS handle at once, as text (each LF as CR LF), with no
 * stream: what a program can still write with once its streams are released, so it is
 * resident (io.h).  One INT 21h 40h per run of bytes up to a LF, one per CR LF.  Offsets and
 * counts fit 16 bits in our one segment; the result is 32 bits, as the C caller expects.  In
 * assembly for its size: in 16-bit instructions it is half the compiler's, and without upper
 * memory every byte of it is the game's.
 */
    .code16
    .text

/*
 * write (C: int write(int handle, const void *buf, unsigned n))
 * In:       handle, buf, n on the stack (32 bits each, after the 32-bit return address)
 * Out:      EAX = the source bytes written (a LF counts once, its CR LF having gone out whole),
 *           or -1 when DOS refused before anything went out
 * Clobbers: ECX, EDX, the flags (EBX, ESI, EDI are kept, as the C caller expects)
 */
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

    /* Each run: the bytes up to the next LF, or to the end */
.Lnext_run:
    cmpw %di, %si
    jae .Lwritten
    movw %si, %dx                   /* DX: this run's first byte */
.Lscan:
    cmpw %di, %si
    jae .Lrun_end
    cmpb $'\n', (%si)
    je .Lrun_end
    incw %si
    jmp .Lscan

    /* Write the run, if it has bytes */
.Lrun_end:
    movw %si, %cx
    subw %dx, %cx                   /* CX: the bytes up to the LF */
    jz .Lnewline
    callw put
    jc .Lrun_refused
    subw %cx, %si                   /* back by what was not written (a full disk) */
    addw %ax, %si
    cmpw %cx, %ax
    je .Lnext_run
    jmp .Lwritten

    /* At a LF: CR LF, whole or not at all */
.Lnewline:
    movw $crlf, %dx
    movw $2, %cx
    callw put
    jc .Lrefused
    cmpw %cx, %ax
    jne .Lwritten
    incw %si
    jmp .Lnext_run

    /* Done, or the disk full: the count of source bytes written */
.Lwritten:
    movzwl %si, %eax
    subw 20(%esp), %ax
    jmp .Lreturn

    /* DOS refused: what was written before, or -1 */
.Lrun_refused:
    movw %dx, %si                   /* nothing of this run went out */
.Lrefused:
    movzwl %si, %eax
    subw 20(%esp), %ax
    jnz .Lreturn
    decl %eax

.Lreturn:
    popl %edi
    popl %esi
    popl %ebx
    retl

/*
 * put: INT 21h 40h
 * In:       BX the handle, DX the bytes, CX their count
 * Out:      CF clear and AX the bytes written, or CF set and AX DOS's error
 * Clobbers: AX, the flags
 */
put:
    movw $0x4000, %ax
    int $0x21
    retw
    .size write, . - write

    .section .rodata
crlf:
    .ascii "\r\n"

    .section .note.GNU-stack, "", @progbits
