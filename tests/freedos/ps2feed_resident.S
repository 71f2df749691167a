/*
 * The resident part of PS2FEED: a PS/2 mouse that plays a script into a real driver.
 *
 * A PS/2 mouse driver such as CuteMouse registers a far routine with the BIOS (INT 15h
 * C207h), which the BIOS's IRQ 12 handler calls with each 3-byte packet of the mouse.  Here
 * no mouse moves, so this part records that routine as it passes (and hands the call on to
 * the BIOS), and calls it itself with the next scripted packet just before each INT 33h
 * function 0Bh reaches the driver: the game's each poll then sees one packet, its motion and
 * its buttons, exactly once and in order.  After the last packet the mouse rests.
 *
 * The call is made as the BIOS makes it: the status byte, X, Y and a zero pushed as words in
 * that order, a far call, the eight bytes dropped after the return; interrupts stay as the
 * INT 33h call left them (disabled).  Every register the driver's routine might change is
 * saved around it, so the INT 33h caller and the driver meet the registers unchanged.
 *
 * The section name puts this code right after the start-up code, so that keeping a short
 * prefix of the image keeps it; the installer fills the data and keeps up to feed_end.
 */
    .code16
    .section .text.startup.resident, "ax", @progbits

    .globl feed_int15
    .type feed_int15, @function
feed_int15:
    cmpw $0xC207, %ax
    jne 1f
    movw %bx, %cs:feed_callback
    movw %es, %cs:feed_callback + 2
    incw %cs:feed_registrations
1:  ljmp *%cs:feed_old15
    .size feed_int15, . - feed_int15

    .globl feed_int33
    .type feed_int33, @function
feed_int33:
    cmpw $0x0B, %ax
    jne 9f
    cmpl $0, %cs:feed_callback
    je 9f
    pushw %si
    movw %cs:feed_next, %si
    cmpw %cs:feed_end_packet, %si
    jae 8f
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movzbw %cs:(%si), %ax
    pushw %ax
    movb %cs:1(%si), %al
    pushw %ax
    movb %cs:2(%si), %al
    pushw %ax
    pushw $0
    lcall *%cs:feed_callback
    addw $8, %sp
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    addw $3, %si
    movw %si, %cs:feed_next
8:  popw %si
9:  ljmp *%cs:feed_old33
    .size feed_int33, . - feed_int33

    .globl feed_old15, feed_old33, feed_callback, feed_registrations
    .globl feed_next, feed_end_packet, feed_packets, feed_packets_limit, feed_end
    .balign 4
feed_old15:         .long 0
feed_old33:         .long 0
feed_callback:      .long 0                 /* the driver's routine, 0 until it registers */
feed_registrations: .word 0                 /* C207h calls seen, for the installer's report */
feed_next:          .word feed_packets      /* next packet to hand out */
feed_end_packet:    .word feed_packets      /* one past the last scripted packet */
feed_packets:       .skip 3 * 64            /* room for 64 packets: status, X, Y */
feed_packets_limit:
feed_end:

    .section .note.GNU-stack, "", @progbits
