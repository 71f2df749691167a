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
    movw $no_memory_text, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4c08, %ax
    int $0x21

no_memory_text:
    .ascii "Not enough memory\r\n$"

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

    .section .note.GNU-stack, "", @progbits
