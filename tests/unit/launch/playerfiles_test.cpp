// Configuration files as players have them: the real files of players' machines, and variants
// made from a real DUKE3D.CFG written by the game's SETUP: line ends of either kind, no line end
// after the last line, tabs, long comment blocks, a [KeyDefinitions] section of 200 keys,
// sections and keys given twice, a file of 1 MB.  The launcher's start-up must map each one as
// the file says, as the player's game reads it.
#include "launch_fixture.h"

#include <ctype.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{

struct Section {
    std::string header; // "" for the lines before the first header
    std::vector<std::string> lines;
};

// The real file's sections and lines, line ends taken off; the mouse scales changed to values
// that a test can tell from the defaults.
std::vector<Section> real_file(void)
{
    std::string text = read_file(real_fixture("real-cfg/duke3d-dos-setup.cfg"));
    std::vector<Section> sections(1);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("MouseAnalogScale0", 0) == 0)
            line = "MouseAnalogScale0 = 131072";
        if (line.rfind("MouseAnalogScale1", 0) == 0)
            line = "MouseAnalogScale1 = -65536";
        if (!line.empty() && line[0] == '[')
            sections.push_back(Section{line, {}});
        else
            sections.back().lines.push_back(line);
    }
    return sections;
}

Section *find(std::vector<Section> &sections, const std::string &header)
{
    for (Section &s : sections) {
        if (s.header == header)
            return &s;
    }
    return nullptr;
}

// Replaces the value of `key` in `s`.
void set_key(Section &s, const std::string &key, const std::string &value)
{
    for (std::string &line : s.lines) {
        if (line.rfind(key + " =", 0) == 0)
            line = key + " = " + value;
    }
}

// A block of `n` comment lines of both kinds, with '=' and '[' in them as comments have.
std::vector<std::string> comments(int n)
{
    std::vector<std::string> block;
    for (int i = 0; i < n; i++)
        block.push_back(i % 2 ? "; - Option " + std::to_string(i) + " = [" + std::to_string(i)
                              : "# Keys = \"A\" \"B\" [old]");
    return block;
}

// The file's text: each section's header and lines, ended by `eol`; no `eol` after the last
// line when final_eol is false.
std::string render(const std::vector<Section> &sections, const std::string &eol, bool final_eol)
{
    std::string text;
    for (const Section &s : sections) {
        if (!s.header.empty())
            text += s.header + eol;
        for (const std::string &line : s.lines)
            text += line + eol;
    }
    if (!final_eol)
        text.resize(text.size() - eol.size());
    return text;
}

// What the launcher must make of a file: the six button codes in the order MouseButton0 to 2,
// MouseButtonClicked0 to 2, and the two scale factors.
struct Mapping {
    uint8_t codes[6];
    int32_t scale0, scale1;
};

const Mapping kReal = {{5, 4, 0, 63, 6, 63}, 512, -256};

struct PlayerFile {
    std::string name;
    std::string text;
    Mapping want;
    const char *as = "DUKE3D.CFG"; // its name in the game's folder
    const char *controller = "1";  // its ControllerType ("": none), which is never 3 here
    std::string warnings = "";     // the start-up warnings after the one about ControllerType
};

// The real files, with what the reading rules give for them.
void add_real_files(std::vector<PlayerFile> &files)
{
    struct Real {
        const char *file, *as;
        Mapping want;
        const char *controller;
        const char *warnings = "";
    };
    // A file written with both scales 0 leaves both axes dead.
    const char *dead_axes = "Warning: MouseAnalogScale0 = 0 gives no motion: write 65536 "
                            "instead.\nWarning: MouseAnalogScale1 = 0 gives no motion: write "
                            "65536 instead.\n";
    const Real reals[] = {
        {"duke3d-dos-setup.cfg", "DUKE3D.CFG", {{5, 4, 0, 63, 6, 63}, 256, 256}, "1"},
        {"duke3d-lf-blank-first-line.cfg",
         "DUKE3D.CFG",
         {{5, 9, 0, 63, 6, 63}, 0, 0},
         "1",
         dead_axes},
        {"duke3d-56-keys.cfg", "DUKE3D.CFG", {{5, 4, 0, 63, 6, 63}, 256, 256}, "1"},
        {"duke3d-port-controls-first.cfg", "DUKE3D.CFG", {{5, 4, 0, 63, 63, 63}, 256, 256}, ""},
        {"duke3d-port-unknwn-keys.cfg", "DUKE3D.CFG", {{5, 4, 0, 63, 63, 63}, 256, 256}, "1"},
        {"duke3d-port-18-keys.cfg", "DUKE3D.CFG", {{63, 63, 63, 63, 63, 63}, 256, 256}, "1"},
        {"blood-dos-setup.cfg", "BLOOD.CFG", {{13, 0, 14, 63, 12, 63}, 256, 256}, "1"},
        {"sw-port-broken-header.cfg", "SW.CFG", {{5, 6, 63, 63, 63, 63}, 256, -256}, "1"},
    };
    for (const Real &r : reals) {
        std::string name = r.file;
        for (char &c : name)
            c = isalnum((unsigned char)c) ? c : '_';
        files.push_back({name, read_file(real_fixture(std::string("real-cfg/") + r.file)), r.want,
                         r.as, r.controller, r.warnings});
    }
}

// The real files, and the variants, each made from the real DUKE3D.CFG.
std::vector<PlayerFile> player_files(void)
{
    std::vector<PlayerFile> files;
    std::vector<Section> real = real_file();
    if (find(real, "[Controls]") == nullptr || find(real, "[KeyDefinitions]") == nullptr)
        return files; // the fixture could not be read: FixtureIsRead reports it
    add_real_files(files);
    files.push_back({"CrLfAsWritten", render(real, "\r\n", true), kReal});
    files.push_back({"Lf", render(real, "\n", true), kReal});

    // [Controls] last, with a key the mapping needs moved to the last line, and no line end
    // after it.
    std::vector<Section> last = real;
    Section controls = *find(last, "[Controls]");
    last.erase(last.begin() + (find(last, "[Controls]") - last.data()));
    for (size_t i = 0; i < controls.lines.size(); i++) {
        if (controls.lines[i].rfind("MouseButtonClicked2 =", 0) == 0)
            controls.lines.erase(controls.lines.begin() + (long)i);
    }
    controls.lines.push_back("MouseButtonClicked2 = \"Jump\"");
    last.push_back(controls);
    Mapping jump = kReal;
    jump.codes[5] = 9; // Jump's position among the keys
    files.push_back({"NoFinalLineEndCrLf", render(last, "\r\n", false), jump});
    files.push_back({"NoFinalLineEndLf", render(last, "\n", false), jump});

    // Tabs around '=', before keys and headers, and after values.
    std::vector<Section> tabs = real;
    for (Section &s : tabs) {
        if (!s.header.empty())
            s.header = "\t" + s.header;
        for (std::string &line : s.lines) {
            size_t eq = line.find(" = ");
            if (eq != std::string::npos)
                line = "\t" + line.substr(0, eq) + "\t=\t" + line.substr(eq + 3) + "\t";
        }
    }
    files.push_back({"Tabs", render(tabs, "\r\n", true), kReal});

    // Long comment blocks at the top of every section and between the keys.
    std::vector<Section> commented = real;
    for (Section &s : commented) {
        std::vector<std::string> lines = comments(300);
        for (const std::string &line : s.lines) {
            lines.push_back(line);
            if (line.find('=') != std::string::npos)
                for (const std::string &c : comments(3))
                    lines.push_back(c);
        }
        s.lines = lines;
    }
    files.push_back({"LongCommentBlocks", render(commented, "\r\n", true), kReal});

    // 200 keys: the game's 52, then 148 more.  A position of 64 or more is no code.
    std::vector<Section> keys = real;
    Section *defs = find(keys, "[KeyDefinitions]");
    for (int i = 0; i < 148; i++)
        defs->lines.push_back("Extra_" + std::to_string(i) + " = \"\" \"\"");
    set_key(*find(keys, "[Controls]"), "MouseButtonClicked0", "\"Extra_10\"");
    set_key(*find(keys, "[Controls]"), "MouseButtonClicked2", "\"Extra_12\"");
    Mapping many = kReal;
    many.codes[3] = 62; // position 52 + 10
    many.codes[5] = 63; // position 64
    // Extra_12 is a key, but no function the game takes: the player hears of it.
    files.push_back({"KeyDefinitionsOf200Keys", render(keys, "\r\n", true), many, "DUKE3D.CFG", "1",
                     "Warning: MouseButtonClicked2 = \"Extra_12\"\n  is none of the game's "
                     "functions (the first 64 keys of [KeyDefinitions]):\n  a double-click of "
                     "the middle button does nothing.\n"});

    // Sections and keys given twice: the first of each counts, as for the game's own reader.
    std::vector<Section> twice = real;
    Section *c = find(twice, "[Controls]");
    for (size_t i = 0; i < c->lines.size(); i++) {
        if (c->lines[i].rfind("MouseButton0 =", 0) == 0) {
            c->lines.insert(c->lines.begin() + (long)i + 1, "MouseButton0 = \"Jump\"");
            break;
        }
    }
    Section again{"[Controls]", {"MouseButton1 = \"Jump\"", "MouseAnalogScale0 = 256"}};
    Section keys_again{"[KeyDefinitions]", {"Strafe = \"\" \"\"", "Fire = \"\" \"\""}};
    twice.push_back(again);
    twice.push_back(keys_again);
    files.push_back({"SectionsAndKeysTwice", render(twice, "\r\n", true), kReal});

    // 1 MB: a section of notes before everything, and one after.
    for (bool first : {true, false}) {
        std::vector<Section> big = real;
        Section notes{"[Notes]", {}};
        size_t bytes = 0;
        for (int i = 0; bytes < (1u << 20); i++) {
            std::string line = i % 4 ? "Note" + std::to_string(i) + " = \"a note of a player\""
                                     : "; " + std::string(70, '-');
            bytes += line.size() + 2;
            notes.lines.push_back(line);
        }
        big.insert(first ? big.begin() + 1 : big.end(), notes);
        files.push_back({first ? "OneMegabyteNotesFirst" : "OneMegabyteNotesLast",
                         render(big, "\r\n", true), kReal});
    }
    return files;
}

class PlayerFiles : public LaunchTest, public ::testing::WithParamInterface<PlayerFile>
{
};

TEST_P(PlayerFiles, StartUpMapsThemAsTheFileSays)
{
    const PlayerFile &f = GetParam();
    ASSERT_GT(f.text.size(), 100u) << "fixture " << f.name;
    ASSERT_EQ(start_device(f.as, f.text), 0) << out;
    // None of them says ControllerType = 3, as players' files often do not: the warning, and the
    // mapping all the same.
    EXPECT_EQ(out, std::string("Configuration File: ") + f.as + "\n" +
                       controller_warning(f.as, f.controller) + f.warnings +
                       "Mouse has been initialized\n");
    EXPECT_STREQ(inifile, f.as);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(control.buttonmap[i % 3][i / 3], f.want.codes[i]) << "button key " << i;
    EXPECT_EQ(mouseaxis0, f.want.scale0);
    EXPECT_EQ(mouseaxis1, f.want.scale1);
    // Nothing outside the six entries and the two axes was touched.
    std::vector<uint8_t> b = block_bytes();
    for (size_t i = 32 + 6; i < 96; i++)
        EXPECT_EQ(b[i], 0x7F) << "buttonmap byte " << i - 32;
    // The scales as the game meets them: in the axes of its first request.
    dossim_mouse_motion(3, -2);
    GetDeviceInput();
    EXPECT_EQ(control.axes[0], 3 * f.want.scale0);
    EXPECT_EQ(control.axes[1], -2 * f.want.scale1);
}

// Without the players' files there are no variants: FixtureIsRead says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PlayerFiles);
INSTANTIATE_TEST_SUITE_P(Variants, PlayerFiles, ::testing::ValuesIn(player_files()), CaseName());

TEST(PlayerFileVariants, FixtureIsRead)
{
    if (!have_real_fixtures())
        GTEST_SKIP() << no_real_fixtures();
    ASSERT_FALSE(player_files().empty()) << "no [Controls] and [KeyDefinitions] in "
                                         << real_fixture("real-cfg/duke3d-dos-setup.cfg");
}

TEST(PlayerFileVariants, AreWhatTheySay)
{
    if (!have_real_fixtures())
        GTEST_SKIP() << no_real_fixtures();
    std::vector<PlayerFile> files = player_files();
    auto text = [&](const char *name) {
        for (const PlayerFile &f : files)
            if (f.name == name)
                return f.text;
        return std::string();
    };
    EXPECT_EQ(text("Lf").find('\r'), std::string::npos);
    EXPECT_NE(text("NoFinalLineEndLf").back(), '\n');
    EXPECT_NE(text("Tabs").find("\t=\t"), std::string::npos);
    EXPECT_GE(text("OneMegabyteNotesFirst").size(), 1u << 20);
    size_t keys = 0;
    std::string k = text("KeyDefinitionsOf200Keys");
    size_t from = k.find("[KeyDefinitions]"), to = k.find("[Controls]");
    for (size_t at = from; (at = k.find(" = ", at + 1)) < to;)
        keys++;
    EXPECT_EQ(keys, 200u);
}

} // namespace
