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

/* upper_drop: the upper memory block (upper_block) given back: marked free and joined with a
 * free block after it, as DOS split them.  In the MCBs themselves, as DOS's own freeing leaves
 * them, since the critical-error handler may not call DOS; the break handler and the
 * program's end (dos_upper_free, from C) come here too.  Nothing without a block.  A near
 * routine; keeps every register and the flags. */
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

/* dos_upper_free: upper_drop for C callers. */
    .globl dos_upper_free
    .type dos_upper_free, @function
dos_upper_free:
    callw upper_drop
    retl
    .size dos_upper_free, . - dos_upper_free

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
