/*
 * rc_raise: raise one software interrupt with every register at a chosen value.
 *
 * The interrupt number has to be the immediate of the INT instruction, so it is written into
 * the code; the near jump after the write makes sure the processor fetches the new byte.
 * Between loading rc_before and storing rc_after no register is ours: every access goes
 * through CS, which is the program's one segment (tiny model).
 */
    .code16
    .text

    .set R_EAX, 0
    .set R_EBX, 4
    .set R_ECX, 8
    .set R_EDX, 12
    .set R_ESI, 16
    .set R_EDI, 20
    .set R_EBP, 24
    .set R_ESP, 28
    .set R_FLAGS, 32
    .set R_DS, 34
    .set R_ES, 36
    .set R_FS, 38
    .set R_GS, 40
    .set R_SS, 42

    .globl rc_raise
    .type rc_raise, @function
rc_raise:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax                 /* the vector */
    movb %al, %cs:rc_int + 1
    jmp 1f
1:
    pushfl
    popl %cs:own_eflags
    movw %ds, %cs:own_ds
    movw %es, %cs:own_es
    movw %fs, %cs:own_fs
    movw %gs, %cs:own_gs
    movw %ss, %cs:own_ss
    movl %esp, %cs:own_esp

    movw %cs:rc_before + R_ES, %es
    movw %cs:rc_before + R_FS, %fs
    movw %cs:rc_before + R_GS, %gs
    movw %cs:rc_before + R_SS, %ss
    movl %cs:rc_before + R_ESP, %esp    /* in the shadow of the SS load */
    pushw %cs:rc_before + R_FLAGS
    popfw
    movl %cs:rc_before + R_EAX, %eax
    movl %cs:rc_before + R_EBX, %ebx
    movl %cs:rc_before + R_ECX, %ecx
    movl %cs:rc_before + R_EDX, %edx
    movl %cs:rc_before + R_ESI, %esi
    movl %cs:rc_before + R_EDI, %edi
    movl %cs:rc_before + R_EBP, %ebp
    movw %cs:rc_before + R_DS, %ds
rc_int:
    int $0
    movl %eax, %cs:rc_after + R_EAX
    movl %ebx, %cs:rc_after + R_EBX
    movl %ecx, %cs:rc_after + R_ECX
    movl %edx, %cs:rc_after + R_EDX
    movl %esi, %cs:rc_after + R_ESI
    movl %edi, %cs:rc_after + R_EDI
    movl %ebp, %cs:rc_after + R_EBP
    movl %esp, %cs:rc_after + R_ESP
    movw %ds, %cs:rc_after + R_DS
    movw %es, %cs:rc_after + R_ES
    movw %fs, %cs:rc_after + R_FS
    movw %gs, %cs:rc_after + R_GS
    movw %ss, %cs:rc_after + R_SS
    pushfw
    popw %cs:rc_after + R_FLAGS

    movw %cs:own_ss, %ss
    movl %cs:own_esp, %esp              /* in the shadow of the SS load */
    movw %cs:own_ds, %ds
    movw %cs:own_es, %es
    movw %cs:own_fs, %fs
    movw %cs:own_gs, %gs
    pushl %cs:own_eflags
    popfl
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
    .size rc_raise, . - rc_raise

    .bss
    .balign 4
    .globl rc_before, rc_after
rc_before:  .skip 44
rc_after:   .skip 44
own_eflags: .skip 4
own_esp:    .skip 4
own_ds:     .skip 2
own_es:     .skip 2
own_fs:     .skip 2
own_gs:     .skip 2
own_ss:     .skip 2

    .section .note.GNU-stack, "", @progbits
