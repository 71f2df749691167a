// Scratch files for the INI tests: every test process works in its own temporary folder, so
// test cases may run in parallel.  Also how the reader divides a file into lines.
#ifndef QR_TEST_INI_FILES_H
#define QR_TEST_INI_FILES_H
#include <string>
#include <utility>
#include <vector>

// Returns the path of `name` in this process's scratch folder (created on first use).
std::string scratch_path(const std::string &name);
// Replaces the file at `path` with exactly the bytes of `content`.
void write_file(const std::string &path, const std::string &content);
// Returns the bytes of the file at `path`, or "<missing>" when it cannot be opened.
std::string read_file(const std::string &path);
// Returns 1 when a file exists at `path`.
int file_exists(const std::string &path);
// Returns the names in the scratch folder, sorted.
std::vector<std::string> scratch_listing();
// Removes everything from the scratch folder.
void scratch_clear();

// The pieces of `file` as the reader reads them, each a line of its own to it: at most 511
// bytes, ending after a line end or where the line buffer is full.
std::vector<std::string> line_pieces(const std::string &file);
// The comment lines of `file` as the reader sees them (pieces whose first non-blank byte is ';'
// or '#'), in order, without their leading blanks and line end, each tagged with its section
// (lower case; "" before the first header, "[" after a '[' line without ']').
std::vector<std::pair<std::string, std::string>> comment_lines(const std::string &file);

#endif
