/* QUILLRUN's layout: what stays in memory while the game runs and what goes back to DOS before
 * the game is loaded (dos/com.ld describes the two parts).
 *
 * Everything is transient but what is named resident here, by file or by section:
 *  - files whose code runs while or after the game: the handler (control_isr.S), what follows
 *    the game (aftergame.cpp), the EXEC and the move onto the resident stack before it
 *    (exec.S), the break and critical-error handlers (breaks.S) and the writes after the
 *    streams are gone (io.S); and the entry (crt0.S), which must stay at 100h;
 *  - sections .resident.text: single functions of other files marked RESIDENT (dos.h).
 * Data stay resident but for the files named below, whose data only start-up uses.  A function
 * left transient by mistake fails tests/emu/check_resident.py, which proves on every build that
 * nothing running after the release reaches the transient part; a resident part that grows past
 * its limit fails the link.
 *
 * The transient part has a region of its own: it is linked above the sections that follow,
 * which the linker would otherwise take for the location counter moving back.  Every other
 * section goes to the second region, the whole segment, even one that holds nothing. */
MEMORY
{
    transient : ORIGIN = 0, LENGTH = 64K
    segment (rwxa) : ORIGIN = 0x100, LENGTH = 64K - 0x100
}

SECTIONS
{
    /* Described before com.ld's sections so that these patterns take their sections first;
     * linked above the stack, loaded where the file's data ends. */
    .transient __stack_top : AT(__transient_load) {
        __transient_start = .;
        EXCLUDE_FILE(*control_isr.S.o *aftergame.cpp.o
                     *libdosrt.a:exec.S.o *libdosrt.a:breaks.S.o *libdosrt.a:io.S.o
                     *libdosrt.a:crt0.S.o)
            *(.text .text.* .rodata .rodata.*)
        /* Start-up after the entry has moved this part into place. */
        *libdosrt.a:crt0.S.o(.text)
        /* The streams and their buffers: what follows the game writes without them. */
        *libdosrt.a:stdio.cpp.o(.data .data.*)
        __transient_end = .;
    } > transient

    .transient_bss (NOLOAD) : {
        . = ALIGN(4);
        __transient_bss_start = .;
        *libdosrt.a:stdio.cpp.o(.bss .bss.*)
        /* What the one pass over the configuration file found. */
        *cfgread.cpp.o(.bss .bss.*)
        __transient_bss_end = .;
        /* Start-up's stack: the configuration reading runs deepest.  The main stack below the
         * heap is only what the EXEC and the end of the program need. */
        . = . + 4096;
        . = ALIGN(16);
        __transient_top = .;
    } > transient
}
/* Where the start-up code expects the transient part to be. */
ASSERT(ADDR(.transient) == __stack_top && LOADADDR(.transient) == __transient_load,
       "the transient part is not where start-up moves it")

/* The game may lose at most 5120 bytes to QUILLRUN: its program block (the resident part and
 * its 16-byte MCB) and its environment block (160 bytes with DOSBox's environment, MCB
 * included). */
__resident_limit = 5120 - 16 - 160;
ASSERT(__resident_paragraphs * 16 <= __resident_limit,
       "QUILLRUN's resident part is larger than the 4944 bytes it may keep while the game runs")
