/* Flat .COM image: loaded at offset 0x100 of the PSP segment, code first, then data, BSS,
 * the near heap and the 4096-byte main stack, all inside one 64 KB segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.entry))
        *(.text.startup .text.startup.*)
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : {
        *(.data .data.*)
        /* Constructors of globals with a dynamic initialiser; start-up runs them before main. */
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    . = ALIGN(4);
    __bss_start = .;
    .bss (NOLOAD) : { *(.bss .bss.*) *(COMMON) }
    . = ALIGN(16);
    __bss_end = .;
    __heap_start = .;
    . = . + (DEFINED(__heap_size) ? __heap_size : 4096);
    . = ALIGN(16);
    __heap_end = .;
    . = . + 4096;
    __stack_top = .;
    __image_paragraphs = (__stack_top + 15) / 16;
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) }
}
/* The stack pointer starts at __stack_top with its high half zero, so the top must stay below
 * 64 KB rather than reach it. */
ASSERT(__stack_top < 0x10000, "program does not fit in one 64 KB segment")
