/* QUILLRUN's transient part (see dos/com.ld): what runs only before the game starts.  Its
 * memory goes back to DOS before the game is loaded, and a failed attempt to load it may
 * already have written DOS's copy of the environment over it, so nothing that runs from the
 * first EXEC on may be here: not the handler's path, not the PATH search, not what prints
 * and cleans up after the game.  tests/emu/check_resident.py proves that on every build.
 *
 * Sections are picked by name (one per function and per function's strings, from
 * -ffunction-sections); whatever is not named here stays resident, so a new function is
 * resident until it is listed.  A name that no longer matches costs memory, never
 * correctness. */

/* A region of its own: the section is linked above the ones that follow, which the linker
 * would otherwise take for the location counter moving back.  Every other section goes to
 * the second region, the whole segment. */
MEMORY
{
    transient : ORIGIN = 0, LENGTH = 64K
    segment (rwx) : ORIGIN = 0x100, LENGTH = 64K - 0x100
}

SECTIONS
{
    /* Described before com.ld's sections so that these patterns take their sections first;
     * linked above the stack, loaded where the file's data ends. */
    .transient __stack_top : AT(__transient_load) {
        __transient_start = .;

        /* The configuration file is read once, before the game. */
        *libini_dos.a:*(.text .text.* .rodata .rodata.*)

        /* The launcher's set-up: options, the vector and the handler's stack, the game's
         * configuration, the mouse's detection, the greeting and the help. */
        *(.text.CheckParm .text.find_option .text.ResetCONTROL .text.EmptyVECTOR)
        *(.text.SetupCONTROL .text.find_interpreter .text.build_newargs)
        *(.rodata.find_interpreter.str1.1 .rodata.build_newargs.str1.1)
        *(.text.FindCFG .text.translate_gamefunc_str .text.InitializeDevice .text.MOUSE_Init)
        *(.text.MOUSE_InitWheel)
        *wheel.cpp.o(.text .text.* .rodata .rodata.*)
        *(.rodata.SetupCONTROL.str1.1 .rodata.FindCFG.str1.1)
        *(.rodata.translate_gamefunc_str.str1.1 .rodata.InitializeDevice.str1.1)
        *(.rodata.main.str1.1 .rodata.usage_line .rodata.delims)
        *(.rodata.cfgnames .rodata.buttonkeys)
        /* The names that cfgnames and buttonkeys point to. */
        *device.cpp.o(.rodata.str1.1)

        /* Run-time services that only start-up and the set-up use: formatted output,
         * reading files, allocation, the directory search, number and string parsing, the
         * key wait, main's argument vector, and arming the break guard (its handlers stay). */
        *libdosrt.a:printf.cpp.o(.text .text.* .rodata .rodata.*)
        *(.text.fopen .text.fclose .text.fgetc .text.fgets .text._ZL6refillP7qr_file)
        *(.text.malloc .text.getvect .text.linear_address .text.isr_farptr .text._dos_findfirst)
        *(.text.strtol .text._ZL11scan_numberPKcPPciPiS3_ .text._ZL11digit_valuec)
        *(.text.strncpy .text.strncmp .text.strspn .text.strcspn .text.strnicmp .text.isspace)
        *(.text.getch .text.dos_build_argv .text.guard_vector .text.getenv_s)
        *(.text.__assertfail .rodata.__assertfail.str1.1)

        __transient_end = .;
    } > transient
}
/* Where the start-up code expects the transient part to be. */
ASSERT(ADDR(.transient) == __stack_top && LOADADDR(.transient) == __transient_load,
       "the transient part is not where start-up moves it")
