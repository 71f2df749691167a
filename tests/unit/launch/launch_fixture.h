// Shared set-up of the launcher's tests: a fresh simulated DOS, the module's variables as at
// load, and a scratch current directory for configuration files.  Each test file derives its
// fixtures from LaunchTest and names them after what they test.
#ifndef QR_LAUNCH_FIXTURE_H
#define QR_LAUNCH_FIXTURE_H
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "dossim.h"
#include "launcher/launch.h"

int launch_main(int argc, char **argv);

class LaunchTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh simulated DOS, which puts the module's variables as at load: what a new run
    // starts on.
    void reset_machine();
    // Makes the launcher's command line QUILLRUN.COM followed by `words`.
    void args(const std::vector<std::string> &words);
    // Runs the whole program with that command line; returns its exit status, output in `out`.
    int run_main(const std::vector<std::string> &words);
    // Writes a real file into the current directory and lists it for _dos_findfirst.
    void add_file(const std::string &name, const std::string &text, uint8_t attrib = 0);
    // The start-up's device part with a mouse present, on a current directory that holds `name`
    // with `text` (nothing when `name` is empty): FindCFG, ResetCONTROL, InitializeDevice.
    // Returns InitializeDevice's result; the output is in `out`.
    int32_t start_device(const std::string &name, const std::string &text);
    // The control block as the game sees it: its 116 bytes.
    static std::vector<uint8_t> block_bytes(void);

    std::string out;

  private:
    std::vector<std::string> words_;
    std::vector<char *> argv_;
    std::string olddir_;
    std::string tmpdir_;
};

// The warning that no configuration file is in the current directory.
extern const char kNoCfgWarning[];
// The question when the game will ignore Quillrun (no configuration file, or ControllerType
// not 3).
extern const char kIgnored[];
// The warning about configuration file `cfg` whose ControllerType reads as `value` ("" when
// missing or empty), which is not 3.
std::string controller_warning(const std::string &cfg, const std::string &value);

// A test case's name made of its command line or text, so that the name says what the case
// is: letters and digits as they are, every other character spelt out, all joined by '_'
// ({"-vector", "0x61"}: "Dash_vector_0x61"; nothing: "Empty"), cut to 48 characters and then
// told apart by the case's index.
std::string words_name(const std::vector<std::string> &words, size_t index);

// The text a file holds, or "" when it cannot be read.
std::string read_file(const std::string &path);

// Path of a players' file among the shared fixtures (QR_FIXTURES_DIR), e.g.
// "real-cfg/duke3d-dos-setup.cfg", and the same of one of the project's own (tests/fixtures).
std::string real_fixture(const std::string &name);
std::string own_fixture(const std::string &name);
// Whether the shared fixtures are there; a clone without them skips the tests that need them:
//     if (!have_real_fixtures()) GTEST_SKIP() << no_real_fixtures();
bool have_real_fixtures(void);
std::string no_real_fixtures(void);

// The vector table bytes of vector n (offset word, segment word).
inline farptr_t vec(uint8_t n)
{
    return dossim_ivt(n);
}

#endif
