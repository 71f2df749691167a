/*
 * Gives each test a simulated DOS and a scratch folder of its own, and removes the folder
 * afterwards. args() points myargc and myargv at words the fixture owns; run_main() and
 * start_device() call the launcher with them and leave the captured output in out. Files go
 * through add_file(), because a file needs both its real contents and an entry in the simulated
 * directory. The free functions hold texts the launcher should print, case names and fixture
 * paths.
 */
#include "launch_fixture.h"

#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

const char kNoCfgWarning[] =
    "Warning: no BLOOD.CFG, REDNECK.CFG, SW.CFG or DUKE3D.CFG in this folder, so\n"
    "  Quillrun uses its defaults and the mouse buttons do nothing. Run QUILLRUN in\n"
    "  the game's folder.\n";

const char kIgnored[] =
    "The game will ignore Quillrun: Esc stops, any other key starts it anyway.\n";

// The value is cut to 24 characters so that the line stays below 80 columns: with DUKE3D.CFG it is
// at most 74 characters long.
std::string controller_warning(const std::string &cfg, const std::string &value)
{
    return "Warning: " + cfg +
           (value.empty() ? " does not set ControllerType: the game ignores Quillrun.\n"
                          : " says ControllerType = " + value.substr(0, 24) +
                                ", not 3:\n  the game ignores Quillrun.\n") +
           "  Choose \"Keyboard and External\" in the game's SETUP (ControllerType = 3).\n";
}

std::string words_name(const std::vector<std::string> &words, size_t index)
{
    static const struct {
        char c;
        const char *word;
    } spelt[] = {{'-', "Dash"},   {'/', "Slash"}, {'\\', "Backslash"}, {'.', "Dot"},
                 {',', "Comma"},  {':', "Colon"}, {'=', "Equals"},     {'?', "Query"},
                 {'$', "Dollar"}, {'"', "Quote"}, {';', "Semicolon"},  {'+', "Plus"}};
    std::string name;
    // Puts one '_' before the text unless the name is empty or already ends in one. With empty
    // text it only closes the piece before it, so {"-scale", "50,0"} becomes
    // Dash_scale_50_Comma_0.
    auto part = [&name](const std::string &text) {
        if (!name.empty() && name.back() != '_')
            name += '_';
        name += text;
    };
    for (const std::string &word : words) {
        part("");
        for (char c : word) {
            if (isalnum((unsigned char)c)) {
                name += c;
                continue;
            }
            const char *found = nullptr;
            for (const auto &s : spelt)
                found = s.c == c ? s.word : found;
            char hex[8];
            snprintf(hex, sizeof hex, "X%02X", (unsigned char)c);
            part(found != nullptr ? found : hex);
            part("");
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    if (name.empty())
        return "Empty";
    // Long words that share their first 48 characters would get the same name, which GoogleTest
    // refuses, hence the index.
    if (name.size() > 48)
        name = name.substr(0, 48) + "_" + std::to_string(index);
    return name;
}

void LaunchTest::SetUp()
{
    reset_machine();

    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    olddir_ = cwd;
    char pattern[] = "/tmp/launch_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tmpdir_ = pattern;
    ASSERT_EQ(chdir(tmpdir_.c_str()), 0);
}

void LaunchTest::reset_machine()
{
    dossim_reset();
    args({});
}

void LaunchTest::TearDown()
{
    // The test leaves the folder before removing it, and a failed return stops here, before
    // anything is deleted.
    ASSERT_EQ(chdir(olddir_.c_str()), 0);
    std::string cmd = "rm -rf '" + tmpdir_ + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

void LaunchTest::args(const std::vector<std::string> &words)
{
    // All words are in place before their addresses are taken, since a growing vector would move
    // the strings. The pointers in myargv hold until the next call.
    words_.assign(1, "QUILLRUN.COM");
    words_.insert(words_.end(), words.begin(), words.end());
    argv_.clear();
    for (std::string &w : words_)
        argv_.push_back(&w[0]);
    argv_.push_back(nullptr);
    myargc = (int)words_.size();
    myargv = argv_.data();
}

int LaunchTest::run_main(const std::vector<std::string> &words)
{
    args(words);
    testing::internal::CaptureStdout();
    int status = launch_main(myargc, myargv);
    out = testing::internal::GetCapturedStdout();
    return status;
}

void LaunchTest::add_file(const std::string &name, const std::string &text, uint8_t attrib)
{
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is listed.
    std::ofstream(name, std::ios::binary) << text;
    dossim_add_entry(name.c_str(), attrib);
}

int32_t LaunchTest::start_device(const std::string &name, const std::string &text)
{
    if (!name.empty())
        add_file(name, text);
    dossim_mouse_install(0xFFFF);
    testing::internal::CaptureStdout();
    FindCFG();
    ResetCONTROL();
    int32_t status = InitializeDevice();
    out = testing::internal::GetCapturedStdout();
    return status;
}

std::vector<uint8_t> LaunchTest::block_bytes(void)
{
    std::vector<uint8_t> bytes(sizeof control);
    memcpy(bytes.data(), &control, sizeof control);
    return bytes;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that did not open gives no characters, so the result is empty, as it is for an empty
    // file.
    text << in.rdbuf();
    return text.str();
}

std::string real_fixture(const std::string &name)
{
    return std::string(QR_FIXTURES_DIR) + "/" + name;
}

std::string own_fixture(const std::string &name)
{
    return std::string(QR_OWN_FIXTURES_DIR) + "/" + name;
}

bool have_real_fixtures(void)
{
    // One file stands for the whole set.
    return std::ifstream(real_fixture("real-cfg/duke3d-dos-setup.cfg")).good();
}

std::string no_real_fixtures(void)
{
    return "needs the players' files in " + std::string(QR_FIXTURES_DIR) +
           " (not there; QR_FIXTURES_DIR points elsewhere)";
}
