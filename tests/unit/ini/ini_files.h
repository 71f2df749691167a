// Scratch files for the INI tests: every test process works in its own temporary folder, so
// test cases may run in parallel.
#ifndef QR_TEST_INI_FILES_H
#define QR_TEST_INI_FILES_H
#include <string>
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

#endif
