#include "ini_files.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

static std::string scratch_dir;

static void remove_scratch()
{
    std::error_code ec;
    fs::remove_all(scratch_dir, ec);
}

static const std::string &scratch()
{
    if (scratch_dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "ini_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            abort();
        scratch_dir = pattern;
        atexit(remove_scratch);
    }
    return scratch_dir;
}

std::string scratch_path(const std::string &name)
{
    return scratch() + "/" + name;
}

void write_file(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), (std::streamsize)content.size());
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int file_exists(const std::string &path)
{
    return fs::exists(path) ? 1 : 0;
}

std::vector<std::string> scratch_listing()
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(scratch()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void scratch_clear()
{
    for (const auto &e : fs::directory_iterator(scratch()))
        fs::remove_all(e.path());
}
