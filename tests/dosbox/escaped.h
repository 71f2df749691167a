/* Output of the DOS test programs that a DOSBox test reads back byte for byte. */
#ifndef QR_TEST_ESCAPED_H
#define QR_TEST_ESCAPED_H

/* Prints the `n` bytes at `p` between angle brackets and a line end, with every byte outside the
 * printable ASCII set (and '<', '>', '\') as \xNN. */
void print_escaped(const char *p, int n);

#endif
