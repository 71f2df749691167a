    .code16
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
    movw $__image_paragraphs, %bx
    movb $0x4a, %ah
    int $0x21
    calll dos_main
    movb $0x4c, %ah
    int $0x21
