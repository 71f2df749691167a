/*
 * The resident part of BRKDOS: an INT 21h hook that plays DOS's side of a Ctrl-C or of a
 * critical error at one chosen call, as MS-DOS does it (DOSBox 0.74 itself raises neither).
 *
 * Ctrl-C: with the caller's registers and its INT 21h frame on the stack, INT 23h.  A handler
 * that returns with IRET, or with RETF and the carry clear, lets the call go on; RETF with the
 * carry set ends the program (INT 21h 4C00h).
 *
 * Critical error: the caller's AX, BX, CX, DX, SI, DI, BP, DS and ES pushed above its INT 21h
 * frame (AX lowest), then INT 24h with AH = the allowed answers, AL = 0 (drive A), DI = 0
 * (write-protected) and BP:SI = a device header.  Answer 3 (fail, where allowed) returns to
 * the caller with the carry set and AX = 83; 2 (abort), or 3 where fail is not allowed, ends
 * the program (4C00h); 0 (ignore) and 1 (retry) let the call go on, which then succeeds.
 *
 * Which call: the `brk_countdown`-th call of function `brk_func` counted among the calls of
 * the programs loaded after BRKDOS (code above its own segment, in conventional or upper
 * memory, and below the BIOS at F000h):
 *   mode 0: every such program's calls;
 *   mode 1: the calls of the program that makes the first EXEC (4Bh), counted from that EXEC;
 *   mode 2: the calls of every other program after that EXEC (its child's).
 * The hook fires once, then passes every call through.
 *
 * The section name puts this right after the start-up code, so that keeping a short prefix
 * of the image keeps it; the variables live here too.
 */
    .code16
    .section .text.startup.resident, "ax", @progbits
    .globl brk_hook21, brk_signature, brk_old21, brk_armed, brk_event, brk_func, brk_mode
    .globl brk_crit_ah, brk_countdown, brk_owner_cs, brk_fired, brk_answer, brk_resident_end

brk_signature:
    .ascii "BRKDOS1\0"
brk_old21:
    .long 0
brk_countdown:
    .word 0
brk_owner_cs:
    .word 0
brk_sp:
    .word 0
brk_armed:
    .byte 0
brk_event:                      /* 0 Ctrl-C, 1 critical error */
    .byte 0
brk_func:
    .byte 0
brk_mode:
    .byte 0
brk_crit_ah:
    .byte 0
brk_fired:
    .byte 0
brk_answer:                     /* INT 24h: AL; INT 23h: 0 went on, 1 ended the program */
    .byte 0xFF
brk_device:                     /* a block device's header, for BP:SI */
    .word 0xFFFF, 0xFFFF, 0x0000, 0, 0
    .byte 1
    .ascii "BRKDOS\0"

brk_hook21:
    cmpb $0, %cs:brk_armed
    jne 1f
    ljmp *%cs:brk_old21
1:  pushw %bp
    movw %sp, %bp
    pushw %bx
    movw 4(%bp), %bx            /* the caller's CS */
    /* Only programs loaded after us count, in upper memory too: the shell (below us) and the
     * BIOS's callbacks (F000h), through which DOSBox's shell makes its own EXEC calls, do
     * not. */
    pushw %ax
    movw %cs, %ax
    cmpw %ax, %bx
    popw %ax
    jbe .Lpass
    cmpw $0xF000, %bx
    jae .Lpass
    cmpb $0, %cs:brk_mode
    je .Lfunction
    cmpw $0, %cs:brk_owner_cs
    jne .Lowner_known
    cmpb $0x4B, %ah
    jne .Lpass
    movw %bx, %cs:brk_owner_cs
.Lowner_known:
    cmpw %cs:brk_owner_cs, %bx
    je .Lowner
    cmpb $2, %cs:brk_mode
    je .Lfunction
    jmp .Lpass
.Lowner:
    cmpb $1, %cs:brk_mode
    jne .Lpass
.Lfunction:
    cmpb %cs:brk_func, %ah
    jne .Lpass
    decw %cs:brk_countdown
    jnz .Lpass
    movb $0, %cs:brk_armed
    movb $1, %cs:brk_fired
    popw %bx
    popw %bp
    cmpb $0, %cs:brk_event
    jne .Lcriterr

    /* Ctrl-C: the stack is the caller's INT 21h frame, every register the caller's. */
    movw %sp, %cs:brk_sp
    int $0x23
    cmpw %cs:brk_sp, %sp
    je .Lgo_on                  /* IRET */
    popfw                       /* RETF: its flags are still on the stack */
    jnc .Lgo_on
    movb $1, %cs:brk_answer
    movw $0x4C00, %ax
    ljmp *%cs:brk_old21
.Lgo_on:
    movb $0, %cs:brk_answer
    ljmp *%cs:brk_old21

.Lcriterr:
    pushw %es
    pushw %ds
    pushw %bp
    pushw %di
    pushw %si
    pushw %dx
    pushw %cx
    pushw %bx
    pushw %ax
    movb %cs:brk_crit_ah, %ah
    xorb %al, %al
    xorw %di, %di
    movw %cs, %bp
    movw $brk_device, %si
    int $0x24
    movb %al, %cs:brk_answer
    popw %ax
    popw %bx
    popw %cx
    popw %dx
    popw %si
    popw %di
    popw %bp
    popw %ds
    popw %es
    cmpb $2, %cs:brk_answer
    je .Labort
    cmpb $3, %cs:brk_answer
    jne .Lpass_through
    testb $0x08, %cs:brk_crit_ah
    jz .Labort
    pushw %bp
    movw %sp, %bp
    orw $1, 6(%bp)              /* the carry in the caller's flags */
    popw %bp
    movw $83, %ax
    iret
.Labort:
    movw $0x4C00, %ax
.Lpass_through:
    ljmp *%cs:brk_old21

.Lpass:
    popw %bx
    popw %bp
    ljmp *%cs:brk_old21
brk_resident_end:

    .section .note.GNU-stack, "", @progbits
