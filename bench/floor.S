/*
 * FLOOR.COM: the least a launcher of this kind can keep in memory while the game runs, as the
 * reference the benchmark measures QUILLRUN against in the same DOSBox run.
 *
 *     FLOOR GAME.COM [the game's arguments]
 *
 * It does the launcher's job without its comforts: no configuration file (both scales are
 * 256, the block's maps as the launcher leaves them without one), the first free vector of
 * 60h to 66h (66h when none is), the mouse reset, the game run with "-control <address>"
 * added, the same "Returned from" line after it, the vector given back, the game's exit code.
 * What it keeps is what QUILLRUN must keep too: the PSP, the 116-byte block, a 2048-byte
 * private stack for the handler (at the start of its heap, as QUILLRUN's malloc places it, so
 * the emulator harness finds it there), a 256-byte main stack, and the handler, which switches
 * to the private stack, samples the driver with INT 33h 0Bh and 3, scales both axes by 32-bit
 * multiplication and gives the game back every register.  All of it stays resident, start-up
 * included: it is short enough that releasing it would not pay.
 *
 * Its symbols carry the launcher's names (control, mouseaxis0, CONTROL_ISR, control_stack...)
 * so that the emulator harness can measure its handler as it measures QUILLRUN's.
 */
#include "gameside/block.h"

    .code16

    .set STACK_TOP, 2040            /* the private stack's top 8 bytes are never written */
    .set TAIL_MAX, 126

    .section .text.entry, "ax"
    .globl _start
_start:
    cld
    movl $__stack_top, %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movw $__resident_paragraphs, %bx
    movb $0x4a, %ah                 /* ES = PSP: keep just the image */
    int $0x21

    call take_name
    call fill_block
    call pick_vector
    call reset_mouse
    call build_tail
    jc too_long

    /* The handler's stack: the heap's first block, past a 4-byte header. */
    movl $__heap_start + 4, %eax
    movl %eax, control_stack
    addl $STACK_TOP, %eax
    movl %eax, control_stackpointer
    movw %cs, control_stacksegment
    movb control + BLOCK_INTNUM, %al
    movb $0x35, %ah
    int $0x21
    movw %bx, oldcontrolvector
    movw %es, oldcontrolvector + 2
    pushw %ds
    popw %es
    movw $CONTROL_ISR, %dx
    movb $0x25, %ah
    int $0x21
    movl $1, control_started

    /* EXEC; some DOS versions return with every register gone, SS:SP included. */
    movw %cs, exec_block + 4
    movw %cs, exec_block + 8
    movw %cs, exec_block + 12
    movw $gamename, %dx
    movw $exec_block, %bx
    movw %ss, %cs:saved_ss
    movl %esp, %cs:saved_esp
    movw $0x4b00, %ax
    int $0x21
    movw %cs:saved_ss, %ss
    movl %cs:saved_esp, %esp
    pushw %cs
    popw %ds
    pushw %ds
    popw %es
    cld
    movb $1, %bl                    /* the exit code when the game did not run */
    jc 1f
    movb $0x4d, %ah
    int $0x21
    movb %al, %bl
1:  pushw %bx

    movw $returned, %si
    call write_text
    movw $gamename, %si
    call write_text
    movw $two_lines, %si
    call write_text

    movb control + BLOCK_INTNUM, %al
    movb $0x25, %ah
    pushw %ds
    ldsw oldcontrolvector, %dx
    int $0x21
    popw %ds
    movl $0, control_started
    popw %ax
    movb $0x4c, %ah
    int $0x21

too_long:
    movw $too_long_text, %si
    call write_text
    movw $0x4c01, %ax
    int $0x21

/* Copies the first word of the command tail into gamename; SI is left just after it. */
take_name:
    movw $0x81, %si
    movzbw 0x80, %cx
    movw %si, %bx
    addw %cx, %bx                   /* BX: the end of the tail */
    movb $0x0d, (%bx)
1:  cmpb $' ', (%si)
    jne 2f
    incw %si
    jmp 1b
2:  movw $gamename, %di
3:  lodsb
    cmpb $' ', %al
    jbe 4f
    stosb
    jmp 3b
4:  decw %si
    movb $0, (%di)
    ret

/* The block as the launcher leaves it without a configuration file, both scales 256. */
fill_block:
    movw $control, %di
    movw $BLOCK_SIZE, %cx
    movb $0x7f, %al
    rep stosb
    movw $BLOCK_SIGNATURE, control + BLOCK_ID
    movw $0, control + BLOCK_INTNUM
    movw $control + BLOCK_AXES, %di
    movw $(BLOCK_BUTTONMAP - BLOCK_AXES), %cx
    xorb %al, %al
    rep stosb
    movb $0, control + BLOCK_ANALOGAXESMAP    /* analog functions 0 and 5 */
    movb $5, control + BLOCK_ANALOGAXESMAP + 1
    movw $0, control + BLOCK_COMMAND
    movl $256, mouseaxis0
    movl $256, mouseaxis1
    ret

/* The first vector of 60h to 66h that is null or points at an IRET; 66h when none is. */
pick_vector:
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movw $0x60, %cx
1:  movw %cx, %bx
    shlw $2, %bx
    lesw (%bx), %di
    movw %es, %ax
    orw %di, %ax
    jz 2f
    cmpb $0xcf, %es:(%di)
    je 2f
    incw %cx
    cmpw $0x66, %cx
    jb 1b
2:  popw %ds
    pushw %ds
    popw %es
    movw %cx, control + BLOCK_INTNUM
    ret

/* INT 33h reset, when a driver is on the vector at all. */
reset_mouse:
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movw 0x33 * 4, %ax
    orw 0x33 * 4 + 2, %ax
    popw %ds
    jz 1f
    xorw %ax, %ax
    int $0x33
1:  ret

/* The game's tail: the rest of ours (SI on it), " -control ", the block's address in decimal,
 * CR; carry set when it would hold more than 126 characters. */
build_tail:
    movw $tail + 1, %di
1:  lodsb
    cmpb $0x0d, %al
    je 2f
    stosb
    jmp 1b
2:  movw $control_word, %si
3:  lodsb
    testb %al, %al
    jz 4f
    stosb
    jmp 3b
4:  xorl %eax, %eax
    movw %cs, %ax
    shll $4, %eax
    addl $control, %eax
    movl $10, %ebx
    xorw %cx, %cx
5:  xorl %edx, %edx
    divl %ebx
    pushw %dx
    incw %cx
    testl %eax, %eax
    jnz 5b
6:  popw %ax
    addb $'0', %al
    stosb
    loop 6b
    movb $0x0d, (%di)
    movw %di, %ax
    subw $tail + 1, %ax
    movb %al, tail
    cmpw $TAIL_MAX + 1, %ax
    cmc
    ret

/* Writes the NUL-terminated text at SI to standard output. */
write_text:
    movw %si, %dx
    xorw %cx, %cx
1:  lodsb
    testb %al, %al
    jz 2f
    incw %cx
    jmp 1b
2:  movw $1, %bx
    movb $0x40, %ah
    int $0x21
    ret

/*
 * The handler: on command 1, the motion since the last request times the scales into axes 0
 * and 1 and the buttons (BL) into buttonstate; on any other command nothing.  The caller's
 * stack holds only the interrupt frame; its registers, flags and full ESP come back as they
 * were.
 */
    .globl CONTROL_ISR
    .type CONTROL_ISR, @function
CONTROL_ISR:
    cmpw $BLOCK_GETINPUT, %cs:control + BLOCK_COMMAND
    jne 1f
    movw %ss, %cs:old_stacksegment
    movl %esp, %cs:old_stackpointer
    movw %cs:control_stacksegment, %ss
    movl %cs:control_stackpointer, %esp /* in the shadow of the SS load: never split */
    pushal
    pushw %ds
    pushw %es
    movw $0x0b, %ax
    int $0x33
    movswl %cx, %eax
    imull %cs:mouseaxis0, %eax
    movl %eax, %cs:control + BLOCK_AXES
    movswl %dx, %eax
    imull %cs:mouseaxis1, %eax
    movl %eax, %cs:control + BLOCK_AXES + 4
    movw $3, %ax
    int $0x33
    movzbl %bl, %eax
    movl %eax, %cs:control + BLOCK_BUTTONSTATE
    popw %es
    popw %ds
    popal
    movw %cs:old_stacksegment, %ss
    movl %cs:old_stackpointer, %esp     /* in the shadow of the SS load: never split */
1:  iret
    .size CONTROL_ISR, . - CONTROL_ISR

    .section .rodata
returned:
    .asciz "\r\nReturned from "
two_lines:
    .asciz "\r\n\r\n"
control_word:
    .asciz " -control "
too_long_text:
    .asciz "FLOOR: the game's command line is too long\r\n"

    .data
    .p2align 1
exec_block:
    .word 0                         /* the child gets a copy of our environment */
    .word tail, 0
    .word 0x5c, 0                   /* the FCBs DOS parsed from our own tail */
    .word 0x6c, 0

    .bss
    .p2align 2
    .globl control, mouseaxis0, mouseaxis1, control_stack, control_stackpointer
    .globl control_stacksegment, old_stackpointer, old_stacksegment, oldcontrolvector
    .globl control_started
    .type control, @object
control:
    .skip BLOCK_SIZE
    .size control, BLOCK_SIZE
    .type mouseaxis0, @object
mouseaxis0:
    .long 0
    .size mouseaxis0, 4
    .type mouseaxis1, @object
mouseaxis1:
    .long 0
    .size mouseaxis1, 4
control_stack:
    .long 0
control_stackpointer:
    .long 0
old_stackpointer:
    .long 0
oldcontrolvector:
    .long 0
control_started:
    .long 0
saved_esp:
    .long 0
control_stacksegment:
    .word 0
old_stacksegment:
    .word 0
saved_ss:
    .word 0
gamename:
    .skip 128
tail:
    .skip 128

    .section .note.GNU-stack, "", @progbits
