/*
 * The Ctrl-C (INT 23h) and critical-error (INT 24h) handlers that guard_vector installs.
 *
 * DOS puts INT 22h to 24h back from the PSP when a program ends, but no other vector.  A
 * program that ends on a break, or on the answer "Abort" to a critical error, while one of its
 * routines sits on some other vector leaves that vector pointing into freed memory.  These
 * handlers see to it that the guarded vector gets its previous owner back first.
 *
 * Both act only for the program's own DOS calls.  A child inherits the handlers with its PSP,
 * so a break or an error in one of its calls would land here too; those go on to the handler
 * that was installed before, and the child sees what it would see without us.  Whose call it
 * was is read from the stack, where DOS leaves the far return address of the INT 21h call in
 * progress just above the frame of the INT 23h or INT 24h: code in our segment made it.
 *
 * Neither calls DOS to put the vector back: inside a critical error DOS may not be called for
 * it, and a direct write of the table, with interrupts off, is what setvect does in the end.
 */
    .code16
    .text

/*
 * guard_break: INT 23h
 * In:       the stack as DOS raises it: IP, CS, FLAGS of the INT 23h; IP, CS, FLAGS of the
 *           interrupted INT 21h call
 * Out:      for the program's own call, the guarded vector given back and the program ended
 *           with `guard_status`; for a child's, the previous handler's answer
 * Clobbers: nothing before it ends the program or chains
 */
    .globl guard_break
    .type guard_break, @function
guard_break:
    /* Whose call: the INT 21h caller's CS against ours */
    pushw %bp
    movw %sp, %bp
    pushw %ax
    movw %cs, %ax
    cmpw 10(%bp), %ax           /* the INT 21h caller's CS */
    popw %ax
    popw %bp
    jne .Lbreak_chain

    /* Ours: the vector back, then the end */
    callw restore_guarded
    callw upper_drop
    movb %cs:guard_status, %al
    movb $0x4C, %ah
    int $0x21

    /* A child's: the handler installed before */
.Lbreak_chain:
    ljmp *%cs:guard_old23
    .size guard_break, . - guard_break

/*
 * guard_criterr: INT 24h, answered "fail" (AL = 3), so the DOS call returns an error and the
 * program goes on to restore the vector itself.  When DOS does not allow that answer (AH bit 3
 * clear, as before DOS 3.1), the vector is given back and the answer is "abort" (AL = 2).
 * In:       AH as DOS sets it (bit 3: "fail" allowed); the stack as DOS raises it: IP, CS,
 *           FLAGS of the INT 24h; the caller's AX, BX, CX, DX, SI, DI, BP, DS, ES; IP, CS,
 *           FLAGS of the INT 21h call
 * Out:      AL = the answer for the program's own call; for a child's, the previous handler's
 * Clobbers: AL (the answer) only
 */
    .globl guard_criterr
    .type guard_criterr, @function
guard_criterr:
    /* Whose call: the INT 21h caller's CS against ours */
    pushw %bp
    movw %sp, %bp
    pushw %ax
    movw %cs, %ax
    cmpw 28(%bp), %ax           /* the INT 21h caller's CS */
    popw %ax
    popw %bp
    jne .Lcriterr_chain

    /* Ours: "fail" where DOS allows it */
    testb $0x08, %ah
    jz .Lcriterr_abort
    movb $3, %al
    iret

    /* Else the vector back, the upper memory block given back as DOS would not, and "abort" */
.Lcriterr_abort:
    callw restore_guarded
    callw upper_drop
    movb $2, %al
    iret

    /* A child's: the handler installed before */
.Lcriterr_chain:
    ljmp *%cs:guard_old24
    .size guard_criterr, . - guard_criterr

/*
 * restore_guarded: writes `guard_previous` into vector `guard_intno`, with interrupts off
 * In:       guard_intno, guard_previous
 * Out:      the vector table's entry
 * Clobbers: nothing (every register and the flags kept)
 */
    .type restore_guarded, @function
restore_guarded:
    pushfw
    pushw %ax
    pushw %bx
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movzbw %cs:guard_intno, %bx
    shlw $2, %bx
    cli
    movw %cs:guard_previous, %ax
    movw %ax, (%bx)
    movw %cs:guard_previous + 2, %ax
    movw %ax, 2(%bx)
    popw %ds
    popw %bx
    popw %ax
    popfw
    retw
    .size restore_guarded, . - restore_guarded

    .section .note.GNU-stack, "", @progbits
