/* Flat .COM image: loaded at offset 0x100 of the PSP segment, code first, then data, BSS,
 * the near heap and the main stack, all inside one 64 KB segment.  The heap and the stack are
 * 4096 bytes each unless __heap_size and __stack_size say otherwise.
 *
 * A program may also have a transient part: code and data used only before its first child
 * runs.  The program's layout, a second script given to the linker before this one, describes
 * it as the output section .transient, linked right above the stack and loaded right after
 * .data, and may put zeroed data and a start-up stack above it:
 *
 *     SECTIONS { .transient __stack_top : AT(__transient_load) {
 *         __transient_start = .;  ...input sections...  __transient_end = .;
 *     }  .transient_bss (NOLOAD) : {
 *         __transient_bss_start = .;  ...input sections...  __transient_bss_end = .;
 *         ...the start-up stack...  __transient_top = .;
 *     } }
 *
 * Start-up moves the transient part up to where it was linked, clears its data, starts on the
 * start-up stack, and spawnvp shrinks the memory block to __resident_paragraphs before the
 * child is loaded, so the child gets that memory.  What is not described there is resident.
 * Without such a script the transient part is empty, start-up runs on the main stack and the
 * layout is the plain one. */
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
        /* Never empty: a layout with memory regions would place an empty .data at a region's
         * start, and the location counter with it. */
        BYTE(0)
    }
    /* The file's last bytes: where the transient part is loaded. */
    __transient_load = .;
    . = ALIGN(4);
    __bss_start = .;
    .bss (NOLOAD) : { *(.bss .bss.*) *(COMMON) }
    . = ALIGN(16);
    __bss_end = .;
    __heap_start = .;
    . = . + (DEFINED(__heap_size) ? __heap_size : 4096);
    . = ALIGN(16);
    __heap_end = .;
    . = . + (DEFINED(__stack_size) ? __stack_size : 4096);
    . = ALIGN(16);
    __stack_top = .;

    __transient_size = DEFINED(__transient_start) ? __transient_end - __transient_start : 0;
    /* Last bytes of the transient part as loaded and as linked: start-up copies it backwards,
     * since the two places overlap. */
    __transient_load_last = __transient_load + __transient_size - 1;
    __transient_last = __stack_top + __transient_size - 1;
    /* The transient part's zeroed data, and where start-up's stack begins. */
    __transient_zero_start = DEFINED(__transient_bss_start) ? __transient_bss_start : __stack_top;
    __transient_zero_end = DEFINED(__transient_bss_end) ? __transient_bss_end : __stack_top;
    __startup_stack_top = DEFINED(__transient_top) ? __transient_top : __stack_top;
    /* What stays while a child runs (PSP to stack), and what start-up needs and keeps. */
    __resident_paragraphs = (__stack_top + 15) / 16;
    __image_paragraphs = (MAX(__stack_top + __transient_size, __startup_stack_top) + 15) / 16;
    /* Where start-up's refusal to run with too little memory, the banner of a program that has
     * one and that refusal's figure lie before start-up has moved anything (crt0.S). */
    __no_memory_at = !DEFINED(__no_memory) ? 0
        : __no_memory >= __stack_top ? __no_memory - __stack_top + __transient_load
        : __no_memory;
    __no_memory_banner_at = !DEFINED(program_banner) ? 0
        : program_banner >= __stack_top ? program_banner - __stack_top + __transient_load
        : program_banner;
    __image_kb = (__image_paragraphs + 63) / 64;
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) }
}
/* The stack pointers start at __stack_top and __startup_stack_top with their high half zero, so
 * the tops must stay below 64 KB rather than reach it; the transient part must fit as well. */
ASSERT(MAX(__stack_top + __transient_size, __startup_stack_top) < 0x10000,
       "program does not fit in one 64 KB segment")
