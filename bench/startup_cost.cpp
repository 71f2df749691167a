// startup_cost: what the launcher's start-up costs on a configuration file, counted on the host
// build under the simulated DOS (bench/startup.py prints the figures).
//
//   startup_cost FILE [NAME]
//
// FILE is copied into a scratch folder as NAME (default DUKE3D.CFG) and QUILLRUN -launch
// GAME.EXE runs there, the game doing nothing.  The counts come from wrappers of the C
// library's fopen, fgets and fclose (linked with --wrap), so they are the configuration
// reader's own: file opens, lines and bytes it read, and what the DOS build would read for
// them, whose streams fill a 512-byte buffer at a time (one more read finds the end of a file
// that was read to its end).  The launcher's own lines go to standard output; the figures, one
// "name value" line each, to standard error.
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "dossim.h"
#include "launcher/launch.h"

int launch_main(int argc, char **argv);

extern "C" {
FILE *__real_fopen(const char *name, const char *mode);
char *__real_fgets(char *buf, int size, FILE *fp);
int __real_fclose(FILE *fp);
}

namespace
{

const long kDosBuffer = 512;

struct Stream {
    long consumed; // bytes handed out by fgets
    long size;     // of the file
    bool at_end;   // fgets found the end
};

std::map<FILE *, Stream> streams;
long opens, lines, bytes, dos_reads, dos_bytes;

// Adds what the DOS build's stream would have read for `s` to the totals.
void account(const Stream &s)
{
    long blocks = (s.consumed + kDosBuffer - 1) / kDosBuffer;
    dos_reads += blocks + (s.at_end ? 1 : 0);
    long moved = blocks * kDosBuffer;
    dos_bytes += moved < s.size ? moved : s.size;
}

} // namespace

extern "C" FILE *__wrap_fopen(const char *name, const char *mode)
{
    FILE *fp = __real_fopen(name, mode);
    if (fp != nullptr && mode[0] == 'r') {
        struct stat st;
        opens++;
        streams[fp] = Stream{0, fstat(fileno(fp), &st) == 0 ? (long)st.st_size : 0, false};
    }
    return fp;
}

extern "C" char *__wrap_fgets(char *buf, int size, FILE *fp)
{
    char *line = __real_fgets(buf, size, fp);
    auto it = streams.find(fp);
    if (it != streams.end()) {
        if (line == nullptr) {
            it->second.at_end = true;
        } else {
            long n = (long)strlen(line);
            it->second.consumed += n;
            bytes += n;
            lines++;
        }
    }
    return line;
}

extern "C" int __wrap_fclose(FILE *fp)
{
    auto it = streams.find(fp);
    if (it != streams.end()) {
        account(it->second);
        streams.erase(it);
    }
    return __real_fclose(fp);
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: startup_cost FILE [NAME]\n");
        return 2;
    }
    std::string name = argc > 2 ? argv[2] : "DUKE3D.CFG";
    FILE *in = __real_fopen(argv[1], "rb");
    if (in == nullptr) {
        perror(argv[1]);
        return 2;
    }
    char dir[] = "/tmp/startup_cost.XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) {
        perror("scratch folder");
        return 2;
    }
    FILE *out = __real_fopen(name.c_str(), "wb");
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, in)) > 0;)
        fwrite(chunk, 1, n, out);
    __real_fclose(in);
    __real_fclose(out);

    dossim_reset();
    dossim_add_entry(name.c_str(), _A_ARCH);
    dossim_mouse_install(0xFFFF);
    char *args[] = {(char *)"QUILLRUN.COM", (char *)"-launch", (char *)"GAME.EXE", nullptr};
    myargc = 3;
    myargv = args;
    int status = dossim_run_program(launch_main, 3, args);
    fflush(stdout);

    unlink(name.c_str());
    if (chdir("/") != 0 || rmdir(dir) != 0)
        perror("scratch folder");
    if (status != 0 || dossim_runs.size() != 1) {
        fprintf(stderr, "startup_cost: the game was not started (status %d)\n", status);
        return 1;
    }
    fprintf(stderr,
            "file_opens %ld\nlines_read %ld\nbytes_read %ld\ndos_reads %ld\ndos_bytes_read %ld\n",
            opens, lines, bytes, dos_reads, dos_bytes);
    return 0;
}
