/*
 * dos_upper_move: the resident part into the upper memory block (resident/upper.h), from
 * dos_run_resident, which it leaves by a far jump to dos_resident_entry in the copy, with
 * DX = upper_home, EAX as it came, and interrupts off.  Runs once, before the release, so it
 * is transient itself.
 *
 * The bytes from 100h to __stack_top, as they are now, go to upper_home:0100h, the same
 * offsets; every vector that leads into them (the handlers installed by then) is pointed at
 * the copy.  Interrupts stay off from here to the new stack: no vector may lead into a
 * half-made copy, nor an interrupt come on a stack that is changing segments.
 */
    .code16
    .text
    .globl dos_upper_move
    .type dos_upper_move, @function
dos_upper_move:
    movw %cs:upper_home, %dx
    movw %cs, %bx
    cli
    movw %dx, %es
    movw $0x100, %si
    movw %si, %di
    movw $__stack_top - 0x100, %cx
    rep movsb
    /* The vector table: segment ours (BX), offset in the copied bytes. */
    xorw %si, %si
    movw %si, %es
1:  cmpw %bx, %es:2(%si)
    jne 2f
    cmpw $0x100, %es:(%si)
    jb 2f
    cmpw $__stack_top, %es:(%si)
    jae 2f
    movw %dx, %es:2(%si)
2:  addw $4, %si
    cmpw $0x400, %si
    jb 1b
    pushw %dx
    pushw $dos_resident_entry
    lretw
    .size dos_upper_move, . - dos_upper_move

    .section .note.GNU-stack, "", @progbits
