/*
 * The boot sector of the test images: loads KERNEL.SYS from the root of a FAT12 floppy to
 * 0060:0000 and starts it the way the FreeDOS kernel expects to be started: DL = BL = the
 * BIOS drive, SS:BP at the boot sector's BPB.
 *
 * The image builder keeps the BPB that mkfs.fat wrote (bytes 3 to 61) and takes only our
 * jump, our code and the signature.  A kernel of 45 KB loaded at 0600h reaches past 7C00h, so
 * the sector first moves itself (BPB included, which the kernel reads later) to 1FE0:7C00,
 * far above anything the kernel loads over; the offsets stay those it was linked at.
 *
 * Root directory and FAT are read whole into the relocated segment; the kernel follows its
 * cluster chain, one sector per read (a 512-byte read to a 512-byte aligned address never
 * crosses a 64 KB DMA page).  A missing kernel or a read that fails three times prints a
 * line and stops.
 */
    .code16
    .text

    .set RELOC_SEG, 0x1FE0
    .set ROOT_SEG, RELOC_SEG + 0x0800       /* 1FE0:8000, 14 sectors of a 1.44 MB root */
    .set FAT_SEG, RELOC_SEG + 0x0A00        /* 1FE0:A000, 9 sectors of FAT */
    .set KERNEL_SEG, 0x0060

    /* BPB fields, relative to BP = 7C00h */
    .set BPB_SECTORS_PER_CLUSTER, 0x0D
    .set BPB_RESERVED, 0x0E
    .set BPB_FATS, 0x10
    .set BPB_ROOT_ENTRIES, 0x11
    .set BPB_SECTORS_PER_FAT, 0x16
    .set BPB_SECTORS_PER_TRACK, 0x18
    .set BPB_HEADS, 0x1A

    .globl _start
_start:
    jmp start
    nop
    .skip 62 - (. - _start)                 /* the BPB, which the image builder keeps */

start:
    cli
    cld
    xorw %ax, %ax
    movw %ax, %ds
    movw $0x7C00, %si
    movw $RELOC_SEG, %ax
    movw %ax, %es
    movw %si, %di
    movw $256, %cx
    rep movsw
    ljmp $RELOC_SEG, $relocated
relocated:
    movw %ax, %ds
    movw %ax, %ss
    movw $0x7C00, %bp
    movw %bp, %sp
    sti
    movb %dl, drive

    /* The root directory follows the reserved sectors and the FATs. */
    movb BPB_FATS(%bp), %al
    cbw
    mulw BPB_SECTORS_PER_FAT(%bp)
    addw BPB_RESERVED(%bp), %ax
    movw BPB_ROOT_ENTRIES(%bp), %cx
    shrw $4, %cx                            /* 16 entries of 32 bytes per 512-byte sector */
    movw %ax, data_start
    addw %cx, data_start
    movw $ROOT_SEG, %bx
    call read_sectors

    movw $ROOT_SEG, %ax
    movw %ax, %es
    xorw %di, %di
    movw BPB_ROOT_ENTRIES(%bp), %dx
find:
    movw $kernel_name, %si
    movw $11, %cx
    pushw %di
    repe cmpsb
    popw %di
    je found
    addw $32, %di
    decw %dx
    jnz find
    movw $msg_no_kernel, %si
    jmp fail
found:
    movw %es:26(%di), %ax
    movw %ax, cluster

    movw BPB_RESERVED(%bp), %ax
    movw BPB_SECTORS_PER_FAT(%bp), %cx
    movw $FAT_SEG, %bx
    call read_sectors

    movw $KERNEL_SEG, %bx
next_cluster:
    movw cluster, %ax
    decw %ax
    decw %ax
    movb BPB_SECTORS_PER_CLUSTER(%bp), %cl
    xorb %ch, %ch
    mulw %cx
    addw data_start, %ax
    call read_sectors
    /* FAT12: entry n is the 12 bits at byte n * 3 / 2, the high ones when n is odd. */
    movw cluster, %si
    movw %si, %ax
    shrw $1, %ax
    addw %ax, %si
    movw $FAT_SEG, %ax
    movw %ax, %es
    movw %es:(%si), %ax
    testb $1, cluster
    jz 1f
    shrw $4, %ax
1:  andw $0x0FFF, %ax
    movw %ax, cluster
    cmpw $0x0FF8, %ax
    jb next_cluster

    movb drive, %dl
    movb %dl, %bl
    ljmp $KERNEL_SEG, $0

/* Reads CX sectors from LBA AX into BX:0000 onwards, one at a time; BX comes back past the
 * last one, AX at the LBA after it. */
read_sectors:
    pushw %ax
    pushw %cx
    movw %bx, %es
    xorw %dx, %dx
    divw BPB_SECTORS_PER_TRACK(%bp)
    incb %dl
    movb %dl, %cl                           /* sector, 1-based */
    xorw %dx, %dx
    divw BPB_HEADS(%bp)
    movb %dl, %dh                           /* head */
    movb %al, %ch                           /* cylinder's low byte */
    shlb $6, %ah
    orb %ah, %cl                            /* cylinder's bits 8-9 */
    movb drive, %dl
    movw $3, %si
2:  xorw %bx, %bx
    movw $0x0201, %ax
    int $0x13
    jnc 3f
    xorb %ah, %ah
    int $0x13
    decw %si
    jnz 2b
    movw $msg_disk_error, %si
    jmp fail
3:  movw %es, %bx
    addw $0x20, %bx
    popw %cx
    popw %ax
    incw %ax
    loop read_sectors
    ret

/* Prints the NUL-terminated line at DS:SI and stops. */
fail:
    lodsb
    testb %al, %al
    jz 4f
    movb $0x0E, %ah
    xorw %bx, %bx
    int $0x10
    jmp fail
4:  hlt
    jmp 4b

kernel_name:    .ascii "KERNEL  SYS"
msg_no_kernel:  .asciz "No KERNEL.SYS\r\n"
msg_disk_error: .asciz "Disk error\r\n"
drive:          .byte 0
data_start:     .word 0
cluster:        .word 0

    .org 510
    .word 0xAA55

    .section .note.GNU-stack, "", @progbits
