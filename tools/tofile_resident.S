/*
 * The resident part of TOFILE: an INT 21h hook that, while a capture is on, takes what
 * programs write to their standard output or error (function 40h on handle 1 or 2, and
 * function 09h's "$"-ended strings) into the capture file instead, as DOSBox 0.74's shell
 * redirection puts both into its file.  Every other call goes on to the previous handler.
 *
 * TOFILE's other runs talk to it through INT 21h AH = F1h, BX = 5152h ("QR"):
 *   AL = 2  query:  AX = 7146h, carry clear
 *   AL = 1  start:  closes the capture file if one is open, creates the file named at DS:DX
 *                   (truncating) and captures into it; carry set and AX = DOS error on failure
 *   AL = 0  stop:   closes the capture file; carry clear
 * The capture file is opened as the resident's own, not inheritable: no program ever ends with
 * it among its handles, which DOSBox-X sometimes does not survive.  File calls are made with
 * the resident's PSP current (functions 51h and 50h around them), on the previous handler,
 * never through this one.  A caller of 40h gets the write's AX and carry flag back, a caller
 * of 09h AL = "$" as from DOS.
 *
 * The section name puts this right after the start-up code, so that keeping a short prefix
 * of the image keeps it.
 */
    .code16
    .section .text.startup.resident, "ax", @progbits

    .globl tofile_hook, tofile_previous, tofile_psp, tofile_resident_end
    .type tofile_hook, @function
tofile_hook:
    cmpb $0xF1, %ah
    jne 1f
    cmpw $0x5152, %bx
    je control
1:  cmpw $0xFFFF, %cs:tofile_handle
    je chain
    cmpb $0x40, %ah
    jne 2f
    cmpw $1, %bx
    je 3f
    cmpw $2, %bx
    jne chain
3:  callw write_captured
    sti
    lret $2
2:  cmpb $0x09, %ah
    jne chain
    pushw %cx                    /* CX = the string's length, up to the "$" */
    pushw %di
    pushw %es
    pushw %ds
    popw %es
    movw %dx, %di
    movb $'$', %al
    movw $0xFFFF, %cx
    cld
    repne scasb
    movw %di, %cx
    subw %dx, %cx
    decw %cx
    popw %es
    popw %di
    callw write_captured
    popw %cx
    movb $'$', %al
    iret
chain:
    ljmpw *%cs:tofile_previous

control:
    cmpb $2, %al
    jne 4f
    movw $0x7146, %ax            /* clears the carry flag too */
    sti
    lret $2
4:  pushw %bx
    pushw %cx
    callw get_psp
    pushw %bx                    /* the caller's PSP */
    movw %cs:tofile_psp, %bx
    callw set_psp
    pushw %ax                    /* the request, in AL */
    movw %cs:tofile_handle, %bx
    cmpw $0xFFFF, %bx
    je 5f
    movb $0x3E, %ah
    pushfw
    lcallw *%cs:tofile_previous
    movw $0xFFFF, %cs:tofile_handle
5:  popw %ax
    cmpb $1, %al
    jne 6f
    xorw %cx, %cx                /* created, closed, opened again for writing, private */
    movb $0x3C, %ah
    pushfw
    lcallw *%cs:tofile_previous
    jc 7f
    movw %ax, %bx
    movb $0x3E, %ah
    pushfw
    lcallw *%cs:tofile_previous
    movw $0x3D81, %ax
    pushfw
    lcallw *%cs:tofile_previous
    jc 7f
    movw %ax, %cs:tofile_handle
6:  xorw %ax, %ax                /* clears the carry flag */
7:  popw %bx
    callw set_psp
    popw %cx
    popw %bx
    sti
    lret $2
    .size tofile_hook, . - tofile_hook

/* Writes CX bytes from DS:DX into the capture file; returns the write's AX and carry flag,
 * every other register as it was. */
    .type write_captured, @function
write_captured:
    pushw %bx
    callw get_psp
    pushw %bx
    movw %cs:tofile_psp, %bx
    callw set_psp
    movw %cs:tofile_handle, %bx
    movb $0x40, %ah
    pushfw
    lcallw *%cs:tofile_previous
    popw %bx
    callw set_psp
    popw %bx
    retw
    .size write_captured, . - write_captured

/* BX = the current PSP (function 51h); every other register kept. */
    .type get_psp, @function
get_psp:
    pushw %ax
    movb $0x51, %ah
    pushfw
    lcallw *%cs:tofile_previous
    popw %ax
    retw
    .size get_psp, . - get_psp

/* Makes BX the current PSP (function 50h); every register and flag kept. */
    .type set_psp, @function
set_psp:
    pushfw
    pushw %ax
    movb $0x50, %ah
    pushfw
    lcallw *%cs:tofile_previous
    popw %ax
    popfw
    retw
    .size set_psp, . - set_psp

tofile_previous:
    .long 0
tofile_psp:
    .word 0
tofile_handle:                   /* FFFFh: no capture on */
    .word 0xFFFF
tofile_resident_end:

    .section .note.GNU-stack, "", @progbits
