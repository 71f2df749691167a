// The one pass (ini_pass) against the per-key reads (ini_gets, ini_getkey, ini_getsection): for a
// file, what the pass hands over must be exactly what each read finds.  The unit test runs it on
// files made for the format's corners, the fuzz target on arbitrary ones.
#ifndef QR_TEST_INI_PASS_CHECK_H
#define QR_TEST_INI_PASS_CHECK_H
#include <string>
#include <vector>

// One call of the pass's callback: a header (key and value null, shown as is_header) or an entry.
struct PassCall {
    std::string section;
    bool is_header;
    std::string key;
    std::string value;
};

// Every call the pass over the file at `path` makes, in order; `opened` is its result.
std::vector<PassCall> pass_calls(const std::string &path, int *opened = nullptr);

// Where the per-key reads of the file at `path` differ from what the pass handed over: every
// header position, every section's key positions and the value of every key it holds, in
// buffer sizes that cut, one line each; "" when they agree.
std::string pass_differences(const std::string &path);

#endif
