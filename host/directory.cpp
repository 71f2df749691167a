// The simulated DOS's directory search: the entries a test lists, found by name and attribute.
#include <string.h>

#include <dos.h>

#include "dossim.h"
#include "dossim_parts.h"

using namespace sim;

struct entry {
    std::string path; // what find-first matches: a name, or a path to one
    char name[13];    // the file's name in the record
    uint8_t attrib;
};
static std::vector<entry> directory;

bool dossim_findfirst_system;

void sim::reset_directory(void)
{
    directory.clear();
    dossim_findfirst_system = false;
}

void dossim_add_entry(const char *name, uint8_t attrib)
{
    entry e;
    e.path = name;
    const char *base = name;
    for (const char *p = name; *p != '\0'; p++) {
        if (*p == '\\' || *p == ':')
            base = p + 1;
    }
    memset(e.name, 0, sizeof e.name);
    strncpy(e.name, base, sizeof e.name - 1);
    e.attrib = attrib;
    directory.push_back(e);
}

unsigned _dos_findfirst(const char *name, unsigned attrib, struct find_t *f)
{
    if (dossim_findfirst_system && (attrib & _A_HIDDEN))
        attrib |= _A_SYSTEM;
    if (int21(std::string("findfirst ") + name, true)) {
        _doserrno = 83;
        return 83;
    }
    // Hidden, system and directory entries match only when asked for; normal files always.
    const uint8_t special = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR | _A_VOLID;
    for (const entry &e : directory) {
        if ((e.attrib & special & ~attrib) != 0 || stricmp(e.path.c_str(), name) != 0)
            continue;
        memset(f, 0, sizeof *f);
        f->attrib = (char)e.attrib;
        memcpy(f->name, e.name, sizeof f->name);
        return 0;
    }
    _doserrno = 18; // no more files
    return 18;
}
