/*
 * The resident part of HOGVECT: owners for the vectors it occupies.
 *
 * Vector 60h + i points at hog_stubs + i, so the seven owners are distinct far pointers and
 * none points at an IRET opcode; the bytes are NOPs that run into the IRET, so even a stray call
 * returns harmlessly.  hog_iret is the owner of a vector that is meant to look free.
 *
 * The section name puts this right after the start-up code, so that keeping a short prefix
 * of the image keeps it.
 */
    .code16
    .section .text.startup.resident, "ax", @progbits
    .globl hog_stubs, hog_iret, hog_resident_end
hog_stubs:
    .fill 7, 1, 0x90
hog_iret:
    iret
hog_resident_end:

    .section .note.GNU-stack, "", @progbits
