/* QUILLRUN's layout: what stays in memory while the game runs and what goes back to DOS before
 * the game is loaded (dos/com.ld describes the two parts).
 *
 * One boundary: the files in a folder named resident/ stay, code and data, whole; those of the
 * launcher (launcher/resident/: the handler, its variables, what follows the game) and of the
 * run-time (dos/resident/, the library dosrt_resident: the EXEC and the move onto the resident
 * stack before it, the break and critical-error handlers, the vector's and the heap block's
 * return, the writes after the streams are gone, the program's end).  So does the entry
 * (crt0.S), which must stay at 100h.  Everything else is transient, data included.
 * launcher/check_resident.py, run on every link, proves that nothing running after the release
 * reaches the transient part; a resident part that grows past its limit fails the link.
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
        /* Routines marked STARTUP_CALLBACK (dos.h): transient, yet their address is taken. */
        __startup_callbacks_start = .;
        *(.startup_callback.text)
        __startup_callbacks_end = .;
        /* Code, then data: an object's end then never coincides with a routine's start. */
        EXCLUDE_FILE(*/resident/* *libdosrt_resident.a:* *libdosrt.a:crt0.S.o)
            *(.text .text.*)
        /* Start-up after the entry has moved this part into place. */
        *libdosrt.a:crt0.S.o(.text)
        EXCLUDE_FILE(*/resident/* *libdosrt_resident.a:*) *(.rodata .rodata.* .data .data.*)
        __transient_end = .;
    } > transient

    .transient_bss (NOLOAD) : {
        . = ALIGN(4);
        __transient_bss_start = .;
        EXCLUDE_FILE(*/resident/* *libdosrt_resident.a:*) *(.bss .bss.* COMMON)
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

/* Without upper memory the game may lose at most 5120 bytes to QUILLRUN: its program block
 * (the resident part and its 16-byte MCB) and its environment block (160 bytes with DOSBox's
 * environment, MCB included).  With upper memory it loses the PSP and the environment only. */
__resident_limit = 5120 - 16 - 160;
ASSERT(__resident_paragraphs * 16 <= __resident_limit,
       "QUILLRUN's resident part is larger than the 4944 bytes it may keep while the game runs")
