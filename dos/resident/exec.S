/*
 * dos_exec: INT 21h 4B00h, load and run a child program; and the move onto the resident stack
 * before it.  Both are resident: they run while and after the child runs.
 *
 * Some DOS versions return from EXEC with every register destroyed, SS:SP included, so the
 * stack is found again through CS (tiny model: the variables below share the code segment),
 * and DS, ES and DF are put back before any compiled code runs.  The full ESP is restored, not
 * just SP, so its high half stays zero.
 */
    .code16
    .text

/*
 * dos_exec (C: int32_t dos_exec(const char *path, void *block))
 * In:       path (the program) and block (the EXEC parameter block) on the stack, 32 bits each
 * Out:      EAX = 0 when the child ran, else DOS's error code
 * Clobbers: ECX, EDX, the flags (EBX, ESI, EDI, EBP, DS, ES kept; DF clear)
 */
    .globl dos_exec
    .type dos_exec, @function
dos_exec:
    /* Save what the C caller keeps */
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    /* es 0, ds 2, edi 4, esi 8, ebx 12, ebp 16, return 20, path 24, block 28 */
    movl 24(%esp), %edx
    movl 28(%esp), %ebx

    /* The EXEC, its stack kept through CS */
    movw %ss, %cs:exec_ss
    movl %esp, %cs:exec_esp
    movw $0x4b00, %ax
    int $0x21
    movw %cs:exec_ss, %ss
    movl %cs:exec_esp, %esp     /* in the shadow of the SS load: never split */
    popw %es
    popw %ds
    cld

    /* The result: 0, or the error code DOS left in AX with CF set */
    jc .Lexec_failed
    xorl %eax, %eax
    jmp .Lexec_return
.Lexec_failed:
    movzwl %ax, %eax
.Lexec_return:
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
    .size dos_exec, . - dos_exec

/*
 * dos_run_resident(fn): calls fn on the resident stack, whose top is __stack_top, and never
 * returns.  The stack it was called on may lie in the transient part, which fn gives back.
 * With an upper memory block reserved (upper_home), the resident part moves there first
 * (dos_upper_move, which comes back to dos_resident_entry in the copy with DX = upper_home and
 * interrupts off), and runs on as upper_home.
 *
 * In:       fn on the stack (32 bits)
 * Out:      none: it never returns (fn ends the program)
 * Clobbers: everything fn does, ESP
 */
    .globl dos_run_resident
    .type dos_run_resident, @function
dos_run_resident:
    movl 4(%esp), %eax
    cmpw $0, %cs:upper_home
    jne dos_upper_move
    jmp .Lstack
    /* Where dos_upper_move comes back, in the copy: DX = upper_home */
    .globl dos_resident_entry
dos_resident_entry:
    movw %dx, %ds
    movw %dx, %es
    movw %dx, %ss
.Lstack:
    movl $__stack_top, %esp     /* in the shadow of the SS load */
    sti
    calll *%eax
    /* fn does not come back; should it, the processor stops here */
.Lhalt:
    hlt
    jmp .Lhalt
    .size dos_run_resident, . - dos_run_resident

    .bss
exec_esp:
    .long 0
exec_ss:
    .word 0

    .section .note.GNU-stack, "", @progbits
