/*
 * After the child, in the program's upper memory move (upper.h): the allocation strategy and
 * the UMB link put back, the upper memory block freed.  In assembly, for its size: this is
 * resident in conventional memory too when no upper memory block is free.
 */
#include "upper.h"

    .code16
    .text

/* dos_memory_for_child: the strategy as found, but low memory first, and the link as found.
 * dos_memory_as_found: both as found.  Only what DOS told of them; the registers a C caller
 * keeps are kept. */
    .globl dos_memory_for_child
    .type dos_memory_for_child, @function
dos_memory_for_child:
    movb $~STRATEGY_UPPER, %cl
    jmp 1f
    .size dos_memory_for_child, . - dos_memory_for_child

    .globl dos_memory_as_found
    .type dos_memory_as_found, @function
dos_memory_as_found:
    movb $0xFF, %cl
1:  pushl %ebx
    movw $0x5801, %ax
    movzbw %cs:found_strategy, %bx
    andb %cl, %bl
    movb $FOUND_STRATEGY, %cl
2:  testb %cl, %cs:found_recorded
    jz 3f
    pushw %ax
    int $0x21
    popw %ax
3:  movzbw %cs:found_link, %bx
    movb $0x03, %al
    shlb $1, %cl
    cmpb $FOUND_LINK, %cl
    je 2b
    popl %ebx
    retl
    .size dos_memory_as_found, . - dos_memory_as_found

/* dos_upper_free: the block (upper_block) taken back whole, with the free block that follows
 * it joined in first, as DOS split them; then freed.  Nothing without one. */
    .globl dos_upper_free
    .type dos_upper_free, @function
dos_upper_free:
    pushl %ebx
    pushw %es
    xorw %ax, %ax
    xchgw %ax, %cs:upper_block
    testw %ax, %ax
    jz 2f
    decw %ax
    movw %ax, %es               /* ES: its MCB */
    movw %es:3, %bx             /* BX: its paragraphs */
    incw %ax
    cmpb $'M', %es:0
    jne 1f                      /* the last block: none follows */
    pushw %ax
    addw %bx, %ax
    movw %ax, %es               /* ES: the next MCB */
    popw %ax
    cmpw $0, %es:1
    jne 1f                      /* owned */
    addw %es:3, %bx
    incw %bx
    movw %ax, %es
    pushw %ax
    movb $0x4A, %ah
    int $0x21
    popw %ax
1:  movw %ax, %es
    movb $0x49, %ah
    int $0x21
2:  popw %es
    popl %ebx
    retl
    .size dos_upper_free, . - dos_upper_free

/* upper_drop: the same without DOS, for the break and critical-error handlers (inside INT 24h
 * DOS may not be called): the block marked free and joined with a free block after it, in the
 * MCBs, as DOS's own freeing and the join before it would leave them; DOS then ends the
 * program.  A near routine; keeps every register and the flags. */
    .globl upper_drop
    .type upper_drop, @function
upper_drop:
    pushfw
    pushw %ax
    pushw %ds
    pushw %es
    xorw %ax, %ax
    xchgw %ax, %cs:upper_block
    testw %ax, %ax
    jz 1f
    decw %ax
    movw %ax, %es               /* ES: its MCB */
    movw $0, %es:1              /* owner 0: free */
    cmpb $'M', %es:0
    jne 1f                      /* the last block: none follows */
    addw %es:3, %ax
    incw %ax
    movw %ax, %ds               /* DS: the next MCB */
    cmpw $0, 1
    jne 1f                      /* owned */
    movw 3, %ax
    incw %ax
    addw %ax, %es:3             /* its paragraphs, and the next one's with its MCB */
    movb 0, %al
    movb %al, %es:0             /* the last block now when that one was */
1:  popw %es
    popw %ds
    popw %ax
    popfw
    retw
    .size upper_drop, . - upper_drop

    .bss
    .globl upper_psp, upper_block, upper_home, found_strategy, found_link, found_recorded
upper_psp:
    .word 0
upper_block:
    .word 0
upper_home:
    .word 0
found_strategy:
    .byte 0
found_link:
    .byte 0
found_recorded:
    .byte 0

    .section .note.GNU-stack, "", @progbits
