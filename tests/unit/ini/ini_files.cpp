/*
 * Gives the INI tests a temporary folder of their own and a second, independent reading of how a
 * file splits into lines and comments. The folder is made when a path or listing is first asked
 * for, its name is kept in scratch_dir, and an exit handler deletes it. Files are written and read
 * in binary, so comparisons are byte for byte. comment_lines builds on line_pieces, which cuts the
 * text as the reader's line buffer would.
 */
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
    // With an error code, a failed removal does not throw while the process is exiting.
    std::error_code ec;
    fs::remove_all(scratch_dir, ec);
}

static const std::string &scratch()
{
    if (scratch_dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "ini_test_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the folder's real name is in pattern only
        // after this call.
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
    // An empty file inserts nothing and sets the fail bit of s, but the result is still "",
    // distinct from "<missing>".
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
    // Directory iteration has no fixed order, so tests could not compare the list unsorted.
    std::sort(names.begin(), names.end());
    return names;
}

void scratch_clear()
{
    for (const auto &e : fs::directory_iterator(scratch()))
        fs::remove_all(e.path());
}

std::vector<std::string> line_pieces(const std::string &file)
{
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < file.size()) {
        // Without a further line end, find gives npos and the minimum makes end the file size. A
        // last line of 600 bytes gives pieces of 511 and 89.
        size_t end = std::min(file.find('\n', pos), file.size() - 1) + 1;
        end = std::min(end, pos + 511);
        pieces.push_back(file.substr(pos, end - pos));
        pos = end;
    }
    return pieces;
}

static std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c ^= 0x20;
    return s;
}

std::vector<std::pair<std::string, std::string>> comment_lines(const std::string &file)
{
    std::vector<std::pair<std::string, std::string>> found;
    std::string block;
    for (std::string piece : line_pieces(file)) {
        // The line end goes: a last line without one gets one when something is appended.
        if (!piece.empty() && piece.back() == '\n')
            piece.pop_back();
        size_t i = 0;
        // The signed cast makes bytes from 0x80 up negative, so they count as blanks like the
        // control characters. A NUL stops the skipping.
        while (i < piece.size() && piece[i] != '\0' && (signed char)piece[i] <= ' ')
            i++;
        std::string body = piece.substr(i);
        // The reader's view of a piece ends at a NUL byte.
        std::string seen = body.substr(0, body.find('\0'));
        if (!seen.empty() && seen[0] == '[') {
            size_t close = seen.find(']');
            block = close == std::string::npos ? "[" : lower(seen.substr(1, close - 1));
        } else if (!seen.empty() && (seen[0] == ';' || seen[0] == '#')) {
            // The test for a comment uses seen, but body is kept, so bytes after a NUL are
            // compared as well.
            found.push_back({block, body});
        }
    }
    return found;
}
