/*
 * Keeps one temporary folder per process in a static path: the first call that needs it creates
 * it, later calls reuse it, and normal exit deletes it.
 */
#include "fuzz_files.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

namespace fs = std::filesystem;

static std::string dir;

static void remove_dir()
{
    // With an error code, a failed removal cannot throw out of the exit handler and terminate the
    // process.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::string fuzz_path(const std::string &name)
{
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "ini_fuzz_XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so pattern then holds the real
        // path.
        if (mkdtemp(pattern.data()) == nullptr)
            abort();
        dir = pattern;
        atexit(remove_dir);
    }
    return dir + "/" + name;
}

void fuzz_write(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), (std::streamsize)content.size());
}

std::string fuzz_read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> fuzz_listing()
{
    std::vector<std::string> names;
    // Called only to make sure dir is set, since iterating an empty path throws.
    fuzz_path("");
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

void fuzz_clear()
{
    fuzz_path("");
    for (const auto &e : fs::directory_iterator(dir))
        fs::remove_all(e.path());
}
