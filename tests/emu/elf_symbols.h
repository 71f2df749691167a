/* The symbol table of a linked 32-bit ELF file (the DOS programs' ELF beside each .COM): the
 * emulator tests and the benchmarks find the launcher's variables and routines by name. */
#ifndef QR_ELF_SYMBOLS_H
#define QR_ELF_SYMBOLS_H

#include <stdint.h>
#include <string>
#include <vector>

struct ElfSymbol {
    std::string name;
    uint32_t value; /* the offset within the program's segment */
    uint32_t size;  /* 0 for labels and for symbols without a size */
    bool function;
};

/* Reads every named symbol of the ELF file at path into *symbols; false with a reason in
 * *error when the file is missing or is not a 32-bit little-endian ELF with a symbol table. */
bool elf_read_symbols(const char *path, std::vector<ElfSymbol> *symbols, std::string *error);

#endif
