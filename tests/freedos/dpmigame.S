/*
 * DPMIGAME.COM: a stand-in for a protected-mode game, the way the Build games run under their
 * DOS extender: a 32-bit DPMI client that raises the control vector from 32-bit protected mode
 * and reads the block only through its linear address, with a flat selector.
 *
 *     DPMIGAME [other arguments] -control ADDRESS
 *
 * In real mode it reads ADDRESS from its command tail (the last "-control" there), gives DOS
 * back everything past its image, finds the DPMI host (INT 2Fh 1687h) and enters protected
 * mode as a 32-bit client.  There it makes three descriptors: 32-bit code and a 32-bit stack
 * over its own segment, and flat data (base 0, limit 4 GB).  From 32-bit code it checks the
 * block's id and vector, then polls POLLS times: command 1 written through the flat selector,
 * the interrupt raised with every general register at a known value, the registers checked
 * when it returns (the host reflects the interrupt to the real-mode handler and copies the
 * handler's registers back), and the six axes and the button state read back and printed in
 * GAME.COM's words ("Poll N: axes ... buttons ...").
 *
 * DOS is reached from protected mode only with INT 21h 02h (a character in DL), which any
 * host reflects as it is: no pointer has to cross between the modes.
 *
 * Exit status: 0 when every check passed, 99 when a check failed, 98 without "-control" and a
 * decimal address below 1 MB, 97 when there is no 32-bit DPMI host or it refused the switch,
 * 96 when a descriptor could not be made.
 */
#include "gameside/block.h"

    .code16

    .set POLLS, 8
    .set STATUS_FAILED, 99
    .set STATUS_NO_BLOCK, 98
    .set STATUS_NO_HOST, 97
    .set STATUS_NO_DESCRIPTOR, 96

    .section .text.entry, "ax"
    .globl _start
_start:
    cld
    movl $__stack_top, %esp
    movw $__resident_paragraphs, %bx
    movb $0x4A, %ah                 /* ES = PSP: the host's memory comes from the rest */
    int $0x21

    call parse_tail
    jnc 1f
    movw $msg_no_block, %si
    movb $STATUS_NO_BLOCK, %al
    jmp fail16
1:  movw $0x1687, %ax
    int $0x2F
    testw %ax, %ax
    jnz 2f
    testb $1, %bl
    jz 2f
    movw %di, host_entry
    movw %es, host_entry + 2
    movw %si, %bx
    testw %bx, %bx
    jz 3f
    movb $0x48, %ah                 /* the host's private data */
    int $0x21
    jc 2f
    movw %ax, %es
3:  movw $1, %ax                    /* a 32-bit client */
    lcall *host_entry
    jnc protected16
2:  movw $msg_no_host, %si
    movb $STATUS_NO_HOST, %al
    jmp fail16

/* 16-bit protected mode: CS, DS and SS are 64 KB selectors over our segment. */
protected16:
    movw %ds, data_selector
    movw %cs, %ax
    andb $3, %al
    shlb $5, %al                    /* our privilege level, as a descriptor's DPL */
    orb %al, code_rights
    orb %al, data_rights
    xorw %ax, %ax                   /* three descriptors */
    movw $3, %cx
    int $0x31
    jc no_descriptor
    movw %ax, code_selector
    movw %ax, %si
    movw $3, %ax                    /* the selector increment */
    int $0x31
    addw %ax, %si
    movw %si, flat_selector
    addw %ax, %si
    movw %si, stack_selector

    movw $6, %ax                    /* our segment's base, CX:DX */
    movw %ds, %bx
    int $0x31
    jc no_descriptor
    movw %cx, segment_base + 2
    movw %dx, segment_base
    movw code_selector, %bx
    movb code_rights, %al
    movb $0x40, %ah                 /* 32-bit */
    call make_descriptor
    movw segment_base + 2, %cx
    movw segment_base, %dx
    movw stack_selector, %bx
    movb data_rights, %al
    movb $0x40, %ah                 /* a 32-bit stack (ESP) */
    call make_descriptor
    movw flat_selector, %bx
    movb data_rights, %al
    movb $0xC0, %ah                 /* page granular, 32-bit */
    xorw %cx, %cx
    xorw %dx, %dx
    movw $0xFFFF, %si
    movw %si, %di
    call make_descriptor_limit
    pushw code_selector
    pushw $protected32
    lret

/* Descriptor BX: base CX:DX, limit FFFFh (or SI:DI through make_descriptor_limit), access
 * byte AL, extended byte AH; jumps to no_descriptor when the host refuses. */
make_descriptor:
    xorw %si, %si
    movw $0xFFFF, %di
make_descriptor_limit:
    pushw %ax
    movw $7, %ax
    int $0x31
    jc 1f
    movw %si, %cx
    movw %di, %dx
    movw $8, %ax
    int $0x31
    jc 1f
    popw %cx
    movw $9, %ax
    int $0x31
    jc no_descriptor
    ret
1:  popw %ax
no_descriptor:
    movw $msg_no_descriptor, %si
    movb $STATUS_NO_DESCRIPTOR, %al
/* Prints the NUL-terminated line at DS:SI and ends with exit status AL (either mode). */
fail16:
    movb %al, %bl
1:  lodsb
    testb %al, %al
    jz 2f
    movb %al, %dl
    movb $2, %ah
    int $0x21
    jmp 1b
2:  movb %bl, %al
    movb $0x4C, %ah
    int $0x21

/* Reads the decimal after the command tail's last "-control" into block_linear; CF set when
 * there is none, or it is 0 or not below 1 MB. */
parse_tail:
    movw $0x81, %si
    movzbw 0x80, %cx
    addw %si, %cx                   /* CX: the tail's end */
    xorw %bx, %bx                   /* BX: just past the last "-control" */
1:  leaw 8(%si), %ax
    cmpw %cx, %ax
    ja 3f
    movw %si, %di
    pushw %si
    pushw %cx
    movw $word_control, %si
    xchgw %si, %di
    movw $8, %cx
    repe cmpsb
    popw %cx
    popw %si
    jne 2f
    leaw 8(%si), %bx
2:  incw %si
    jmp 1b
3:  testw %bx, %bx
    jz 9f
    movw %bx, %si
4:  cmpw %cx, %si                   /* blanks after the word */
    jae 9f
    cmpb $' ', (%si)
    jne 5f
    incw %si
    jmp 4b
5:  xorl %eax, %eax
    xorw %di, %di                   /* digits seen */
6:  cmpw %cx, %si
    jae 7f
    movzbl (%si), %edx
    subb $'0', %dl
    cmpb $9, %dl
    ja 7f
    imull $10, %eax
    addl %edx, %eax
    cmpl $0x100000, %eax
    jae 9f
    incw %si
    incw %di
    jmp 6b
7:  testw %di, %di
    jz 9f
    testl %eax, %eax
    jz 9f
    movl %eax, block_linear
    clc
    ret
9:  stc
    ret

    .code32
/* 32-bit protected mode: our own stack, FS flat. */
protected32:
    movw stack_selector, %ax
    movw %ax, %ss
    movl $__stack_top, %esp
    movw flat_selector, %fs
    movl $msg_entered, %esi
    call puts
    movl block_linear, %eax
    call put_decimal
    movl $msg_through_flat, %esi
    call puts

    movl block_linear, %ebx
    movzwl %fs:BLOCK_ID(%ebx), %eax
    movzwl %fs:BLOCK_INTNUM(%ebx), %ecx
    movl $msg_id, %esi
    call puts
    call put_hex4
    movl $msg_intnum, %esi
    call puts
    movl %ecx, %eax
    call put_hex4
    call newline
    cmpw $BLOCK_SIGNATURE, %fs:BLOCK_ID(%ebx)
    je 1f
    movl $msg_bad_id, %esi
    jmp fatal32
1:  testl %ecx, %ecx
    jz 2f
    cmpl $0xFF, %ecx
    jbe 3f
2:  movl $msg_bad_intnum, %esi
    jmp fatal32
    /* The vector is the block's: the one instruction that raises it gets its number, written
     * through our data selector, which has the code's base. */
3:  movb %cl, raise + 1
    jmp 4f
4:  movl $1, poll
poll_loop:
    movl block_linear, %ebx
    movw $BLOCK_GETINPUT, %fs:BLOCK_COMMAND(%ebx)
    movw data_selector, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %gs
    movl %esp, esp_before
    movl $0x81A1C1E1, %eax
    movl $0x82A2C2E2, %ebx
    movl $0x83A3C3E3, %ecx
    movl $0x84A4C4E4, %edx
    movl $0x85A5C5E5, %esi
    movl $0x86A6C6E6, %edi
    movl $0x87A7C7E7, %ebp
raise:
    int $0x60
    pushal
    movl %esp, %esi                 /* EDI ESI EBP ESP EBX EDX ECX EAX, as pushed */
    movl esp_before, %eax
    movl %eax, patterns + 12
    xorl %ecx, %ecx
5:  movl %ss:(%esi,%ecx,4), %eax
    cmpl patterns(,%ecx,4), %eax
    je 6f
    pushl %ecx
    pushl %eax
    movl $msg_fail_poll, %esi
    call puts
    movl poll, %eax
    call put_decimal
    movl $msg_colon, %esi
    call puts
    popl %eax
    popl %ecx
    pushl %ecx
    pushl %eax
    leal register_names(,%ecx,4), %esi
    call puts
    movl $msg_came_back, %esi
    call puts
    popl %eax
    call put_hex8
    call newline
    popl %ecx
    incl failures
    movl %esp, %esi
6:  incl %ecx
    cmpl $8, %ecx
    jb 5b
    popal
    movw data_selector, %ax
    movw %ds, %cx
    movw %es, %dx
    cmpw %ax, %cx
    jne 7f
    cmpw %ax, %dx
    jne 7f
    movw %gs, %cx
    cmpw %ax, %cx
    jne 7f
    movw %fs, %cx
    cmpw flat_selector, %cx
    je 8f
7:  movl $msg_fail_segments, %esi
    call puts
    incl failures
    movw data_selector, %ax
    movw %ax, %ds
    movw %ax, %es
    movw flat_selector, %fs

8:  movl $msg_poll, %esi
    call puts
    movl poll, %eax
    call put_decimal
    movl $msg_axes, %esi
    call puts
    movl block_linear, %ebx
    xorl %ecx, %ecx
9:  movl $' ', %eax
    call putc
    movl %fs:BLOCK_AXES(%ebx,%ecx,4), %eax
    call put_decimal
    incl %ecx
    cmpl $6, %ecx
    jb 9b
    movl $msg_buttons, %esi
    call puts
    movl %fs:BLOCK_BUTTONSTATE(%ebx), %eax
    call put_hex8
    call newline
    incl poll
    cmpl $POLLS, poll
    jbe poll_loop

    movl $msg_interrupts, %esi
    call puts
    cmpl $0, failures
    jne 1f
    movl $msg_passed, %esi
    call puts
    movw $0x4C00, %ax
    int $0x21
1:  movl failures, %eax
    call put_decimal
    movl $msg_failed, %esi
    call puts
    movw $0x4C00 + STATUS_FAILED, %ax
    int $0x21

/* Prints the line at ESI and ends with exit status STATUS_FAILED. */
fatal32:
    call puts
    movw $0x4C00 + STATUS_FAILED, %ax
    int $0x21

/* The 32-bit output routines: puts (NUL-terminated at ESI), putc (AL), newline, put_decimal
 * (EAX signed), put_hex4 and put_hex8 (AX, EAX).  Each keeps every register but the flags. */
puts:
    pushl %eax
    pushl %esi
1:  lodsb
    testb %al, %al
    jz 2f
    call putc
    jmp 1b
2:  popl %esi
    popl %eax
    ret

newline:
    pushl %eax
    movb $'\r', %al
    call putc
    movb $'\n', %al
    call putc
    popl %eax
    ret

putc:
    pushl %eax
    pushl %edx
    movb %al, %dl
    movb $2, %ah
    int $0x21
    popl %edx
    popl %eax
    ret

put_decimal:
    pushal
    testl %eax, %eax
    jns 1f
    pushl %eax
    movb $'-', %al
    call putc
    popl %eax
    negl %eax
1:  movl $10, %ebx
    xorl %ecx, %ecx
2:  xorl %edx, %edx
    divl %ebx
    pushl %edx
    incl %ecx
    testl %eax, %eax
    jnz 2b
3:  popl %eax
    addb $'0', %al
    call putc
    loop 3b
    popal
    ret

put_hex8:
    pushl %ecx
    pushl %eax
    movl $8, %ecx
    jmp 1f
put_hex4:
    pushl %ecx
    pushl %eax
    roll $16, %eax
    movl $4, %ecx
1:  roll $4, %eax
    pushl %eax
    andb $0x0F, %al
    addb $'0', %al
    cmpb $'9', %al
    jbe 2f
    addb $'A' - '0' - 10, %al
2:  call putc
    popl %eax
    loop 1b
    popl %eax
    popl %ecx
    ret

    .data
host_entry:         .long 0
segment_base:       .long 0
block_linear:       .long 0
poll:               .long 0
failures:           .long 0
esp_before:         .long 0
data_selector:      .word 0
code_selector:      .word 0
flat_selector:      .word 0
stack_selector:     .word 0
code_rights:        .byte 0x9A      /* present, code, readable; our DPL joins it */
data_rights:        .byte 0x92      /* present, data, writable */
    .balign 4
/* What the registers must hold after each interrupt, in PUSHAD's order from the lowest
 * address; ESP's is filled in before each comparison. */
patterns:
    .long 0x86A6C6E6, 0x85A5C5E5, 0x87A7C7E7, 0, 0x82A2C2E2, 0x84A4C4E4, 0x83A3C3E3, 0x81A1C1E1
register_names:     .asciz "EDI", "ESI", "EBP", "ESP", "EBX", "EDX", "ECX", "EAX"

word_control:       .ascii "-control"
msg_no_block:       .asciz "FAIL: the last arguments are not \"-control\" and an address below 1 MB\r\n"
msg_no_host:        .asciz "FAIL: no 32-bit DPMI host took us into protected mode\r\n"
msg_no_descriptor:  .asciz "FAIL: the DPMI host made no descriptor\r\n"
msg_entered:        .asciz "DPMI: 32-bit client in protected mode; control block at "
msg_through_flat:   .asciz ", read through a flat selector\r\n"
msg_id:             .asciz "  id "
msg_intnum:         .asciz "  intnum "
msg_bad_id:         .asciz "FAIL: the block's id is not DEAD\r\n"
msg_bad_intnum:     .asciz "FAIL: the block's intnum is no interrupt\r\n"
msg_fail_poll:      .asciz "FAIL: poll "
msg_colon:          .asciz ": "
msg_came_back:      .asciz " came back as "
msg_fail_segments:  .asciz "FAIL: a segment register came back changed\r\n"
msg_poll:           .asciz "Poll "
msg_axes:           .asciz ": axes"
msg_buttons:        .asciz "  buttons "
msg_interrupts:     .asciz "Registers: 8 interrupts raised from 32-bit protected mode\r\n"
msg_passed:         .asciz "Result: all checks passed, exit status 0\r\n"
msg_failed:         .asciz " checks failed\r\n"

    .section .note.GNU-stack, "", @progbits
