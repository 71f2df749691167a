/*
 * BOXEXIT.COM: ends DOSBox 0.74 from inside a DOS booted in it, so that a test session stops
 * as soon as its batch file is done and the image file holds what the programs wrote.
 *
 * DOS's buffers go to the disk first (INT 21h 0Dh): the emulator writes its image file when it
 * stops, but what DOS still holds in memory would be lost.  Then the bytes FE D0, a form of
 * the group-4 opcode that no processor defines: DOSBox 0.74 stops on it ("Illegal GRP4 Call
 * 2").  Where they do not stop the machine, the program says so and ends with exit status 1.
 */
    .code16
    .section .text.entry, "ax"
    .globl _start
_start:
    movb $0x0D, %ah
    int $0x21
    .byte 0xFE, 0xD0
    movw $not_stopped, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4C01, %ax
    int $0x21

not_stopped:
    .ascii "BOXEXIT: this machine did not stop (DOSBox 0.74 stops here)\r\n$"

    .section .note.GNU-stack, "", @progbits
