/*
 * Start-up of every DOS program: the first bytes of the .COM image, at CS:0100h.
 *
 * DOS enters a .COM with CS = DS = ES = SS = the PSP segment, all free memory allocated to the
 * program and SP near the top of whatever it got.  Before any compiled code runs we make sure
 * the image fits in that memory, move its transient part (if any) into place, move onto our own
 * start-up stack with a known full ESP, clear BSS (the transient part's too) and give every
 * paragraph beyond the image back to DOS, so that a child program can be loaded.
 * This entry stays short on purpose: resident tools keep a prefix of the image, and what
 * follows it should be theirs.
 */
    .code16
    .section .text.entry, "ax"
    .globl _start
_start:
    cld
    /* PSP:0002h holds the first segment past our memory block. */
    movw 2, %ax
    movw %cs, %bx
    subw %bx, %ax
    cmpw $__image_paragraphs, %ax
    jb no_memory

    /* The transient part (see com.ld) was loaded where the data ends, over BSS, the heap and
     * the stack; move it up to where it was linked, from its end since the two places may
     * overlap.  Interrupts stay off meanwhile: DOS's stack pointer may sit at the top of a
     * block no bigger than the image, and ours would be inside what is still to be moved. */
    movw $__transient_load_last, %si
    movw $__transient_last, %di
    movw $__transient_size, %cx
    cli
    std
    rep movsb
    cld
    sti
    jmp started

no_memory:
    jmp __no_memory_at

    /* Out of the entry section, which resident tools keep and a program with a transient part
     * keeps while its child runs: the rest runs once, from where the transient part now lies,
     * and is released with it. */
    .text
started:
    /* The start-up stack: the main stack, or one above the transient part, which is
     * released with it. */
    movl $__startup_stack_top, %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movw $__transient_zero_start, %di
    movw $__transient_zero_end, %cx
    subw %di, %cx
    rep stosb

    /* ES = PSP: keep exactly the image (PSP, code, data, BSS, heap, stack, transient part,
     * start-up stack). */
    movw $__image_paragraphs, %bx
    movb $0x4a, %ah
    int $0x21
    calll dos_start

/*
 * Too little memory for the image: the program's banner, if it has one (program_banner), and
 * how much it needs, then exit code 8.  It runs where DOS loaded it, before start-up has moved
 * anything, so that the entry section stays short: for a program with a transient part that is
 * not where it was linked, so its own addresses are the linker's load addresses (com.ld) or
 * relative to them, and its jumps and calls are all relative.
 */
    .globl __no_memory
__no_memory:
    movw $__no_memory_banner_at, %si
    testw %si, %si
    jz 1f
    callw no_memory_puts
1:  movw $(__no_memory_at + (no_memory_text - __no_memory)), %si
    callw no_memory_puts
    movw $__image_kb, %ax
    callw no_memory_number
    movw $(__no_memory_at + (no_memory_needed - __no_memory)), %si
    callw no_memory_puts
    movw $0x4c08, %ax
    int $0x21

/* Writes the NUL-terminated text at SI to standard output, each LF as CR LF, a character at a
 * time: there is no buffer to build a line in yet. */
no_memory_puts:
    lodsb
    testb %al, %al
    jz 2f
    cmpb $'\n', %al
    jne 1f
    pushw %ax
    movb $'\r', %al
    callw no_memory_putc
    popw %ax
1:  callw no_memory_putc
    jmp no_memory_puts
2:  retw

/* Writes AX in decimal. */
no_memory_number:
    movw $10, %cx
    xorw %dx, %dx
    divw %cx
    pushw %dx
    testw %ax, %ax
    jz 1f
    callw no_memory_number
1:  popw %ax
    addb $'0', %al
    callw no_memory_putc
    retw

/* Writes the character in AL (INT 21h 40h to handle 1, from the stack: DS = SS here). */
no_memory_putc:
    pushw %ax
    movw %sp, %dx
    movw $1, %cx
    movw $1, %bx
    movb $0x40, %ah
    int $0x21
    popw %ax
    retw

no_memory_text:
    .asciz "Not enough memory: "
no_memory_needed:
    .asciz " KB of free conventional memory needed.\n"

    .section .note.GNU-stack, "", @progbits
