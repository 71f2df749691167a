// A scratch folder of the fuzzing process, where each input becomes a file.
#ifndef QR_FUZZ_FILES_H
#define QR_FUZZ_FILES_H
#include <string>
#include <vector>

// Returns the path of `name` in the process's scratch folder (created on first use).
std::string fuzz_path(const std::string &name);
// Replaces the file at `path` with the bytes of `content`.
void fuzz_write(const std::string &path, const std::string &content);
// Returns the bytes of the file at `path`, or "<missing>".
std::string fuzz_read(const std::string &path);
// Returns the names in the scratch folder, sorted.
std::vector<std::string> fuzz_listing();
// Empties the scratch folder.
void fuzz_clear();
#endif
