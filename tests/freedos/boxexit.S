/*
 * BOXEXIT.COM: ends the emulator from inside a DOS booted in it, so that a test session stops
 * as soon as its batch file is done and the image file holds what the programs wrote.
 *
 * DOS's buffers go to the disk first (INT 21h 0Dh): the emulator writes its image file when it
 * stops, but what DOS still holds in memory would be lost.  Then a write of 10h to port F4h,
 * where QEMU's isa-debug-exit device (iobase=0xf4) ends QEMU with exit status 21h (the value
 * times two plus one); DOSBox 0.74 has nothing there.  Then the bytes FE D0, a form of the
 * group-4 opcode that no processor defines: DOSBox 0.74 stops on it ("Illegal GRP4 Call 2").
 * Where neither stops the machine, the program says so and ends with exit status 1.
 */
    .code16
    .section .text.entry, "ax"
    .globl _start
_start:
    movb $0x0D, %ah
    int $0x21
    movb $0x10, %al
    outb %al, $0xF4
    .byte 0xFE, 0xD0
    movw $not_stopped, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4C01, %ax
    int $0x21

not_stopped:
    .ascii "BOXEXIT: this machine did not stop (DOSBox 0.74 and QEMU stop here)\r\n$"

    .section .note.GNU-stack, "", @progbits
