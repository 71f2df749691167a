/* A reader for just enough of ELF32: the section headers, the symbol table and its strings. */
#include "elf_symbols.h"

#include <elf.h>
#include <stdio.h>
#include <string.h>

/* The whole file at path into *data; false when it cannot be read. */
static bool read_file(const char *path, std::vector<uint8_t> *data)
{
    FILE *f = fopen(path, "rb");
    if (f == NULL)
        return false;
    uint8_t chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        data->insert(data->end(), chunk, chunk + n);
    // fread gives 0 both at the end of the file and on an error; only ferror tells them apart, and
    // it has to be asked before fclose.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

/* True when the range [offset, offset + size) lies inside data. */
static bool inside(const std::vector<uint8_t> &data, uint64_t offset, uint64_t size)
{
    // Subtracting instead of adding offset and size keeps huge values from wrapping. With 100
    // bytes, offset 90 and size 20, 20 <= 10 fails; the first test keeps the subtraction from
    // going below zero.
    return offset <= data.size() && size <= data.size() - offset;
}

// Appends to *symbols without clearing it, and leaves it untouched on failure; *error is set only
// then.
bool elf_read_symbols(const char *path, std::vector<ElfSymbol> *symbols, std::string *error)
{
    std::vector<uint8_t> data;
    if (!read_file(path, &data)) {
        *error = std::string("cannot read ") + path;
        return false;
    }
    Elf32_Ehdr eh;
    if (!inside(data, 0, sizeof eh) || memcmp(data.data(), ELFMAG, SELFMAG) != 0 ||
        data[EI_CLASS] != ELFCLASS32 || data[EI_DATA] != ELFDATA2LSB) {
        *error = std::string(path) + " is not a 32-bit little-endian ELF file";
        return false;
    }
    memcpy(&eh, data.data(), sizeof eh);
    // The table is copied below as an array of Elf32_Shdr, so the file's entry size must match
    // exactly.
    if (eh.e_shentsize != sizeof(Elf32_Shdr) ||
        !inside(data, eh.e_shoff, (uint64_t)eh.e_shnum * sizeof(Elf32_Shdr))) {
        *error = std::string(path) + " has no readable section headers";
        return false;
    }
    std::vector<Elf32_Shdr> sections(eh.e_shnum);
    memcpy(sections.data(), data.data() + eh.e_shoff, eh.e_shnum * sizeof(Elf32_Shdr));
    for (const Elf32_Shdr &sh : sections) {
        // sh_link is the index of the symbol table's string section, checked before it is used.
        if (sh.sh_type != SHT_SYMTAB || sh.sh_link >= sections.size())
            continue;
        const Elf32_Shdr &strings = sections[sh.sh_link];
        // Leaving the loop here ends in the "no symbol table" error.
        if (!inside(data, sh.sh_offset, sh.sh_size) ||
            !inside(data, strings.sh_offset, strings.sh_size))
            break;
        // A partial last entry is skipped: with 16-byte entries, a size of 40 gives those at 0 and
        // 16.
        for (uint32_t at = 0; at + sizeof(Elf32_Sym) <= sh.sh_size; at += sizeof(Elf32_Sym)) {
            Elf32_Sym sym;
            memcpy(&sym, data.data() + sh.sh_offset + at, sizeof sym);
            if (sym.st_name == 0 || sym.st_name >= strings.sh_size)
                continue;
            const char *name = (const char *)data.data() + strings.sh_offset + sym.st_name;
            // Stops at the section's end if the last string has no terminator.
            size_t length = strnlen(name, strings.sh_size - sym.st_name);
            symbols->push_back({std::string(name, length), sym.st_value, sym.st_size,
                                ELF32_ST_TYPE(sym.st_info) == STT_FUNC});
        }
        return true;
    }
    *error = std::string(path) + " has no symbol table";
    return false;
}
