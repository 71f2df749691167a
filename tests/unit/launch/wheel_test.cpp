// The mouse wheel: its two rows of the block, chosen by the options and the configuration, and
// the presses that its notches become in the game's requests.
#include "launch_fixture.h"

#include "wheel_cases.h"

namespace
{

// --- Presses, request by request ---

class WheelPresses : public LaunchTest, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P(WheelPresses, AreOneRequestDownAndOneUpPerNotch)
{
    const WheelCase &c = GetParam();
    dossim_mouse_install(0xFFFF);
    dossim_mouse_buttons(0x8005); // the high byte is the wheel's once it is on
    dossim_mouse_wheel(c.notches);
    ASSERT_EQ(MOUSE_InitWheel(), 1);
    wheel_mask = c.mask;
    mouseaxis0 = mouseaxis1 = 256;
    CARRY_Plain();
    uint32_t last = 0;
    for (size_t i = 0; i < c.presses.size(); i++) {
        dossim_calls.clear();
        GetDeviceInput();
        SCOPED_TRACE(testing::Message() << "request " << i);
        EXPECT_EQ(control.buttonstate, 5u | (uint32_t)c.presses[i] << 8);
        // Never held: a wheel bit is clear in the request after the one that set it.
        EXPECT_EQ(control.buttonstate & last & 0x300u, 0u);
        last = control.buttonstate;
        // The count comes with the buttons; the wheel is asked for again just before them.
        ASSERT_EQ(dossim_calls.size(), 3u);
        EXPECT_EQ(dossim_calls[0].in.x.ax, 0x0B);
        EXPECT_EQ(dossim_calls[1].in.x.ax, 0x11);
        EXPECT_EQ(dossim_calls[2].in.x.ax, 3);
    }
}

// A reset of the driver after the start-up (DOS/32A and the stand-alone DOS/4GW make one before
// the game's first request) turns the wheel off until the next 11h.  The first request turns
// it on again before it reads the wheel: every notch arrives in its own request.
TEST_P(WheelPresses, SurviveAResetOfTheDriverBeforeTheFirstRequest)
{
    const WheelCase &c = GetParam();
    dossim_mouse_install(0xFFFF);
    dossim_mouse_buttons(0x0005);
    dossim_mouse_wheel(c.notches);
    ASSERT_EQ(MOUSE_InitWheel(), 1);
    wheel_mask = c.mask;
    mouseaxis0 = mouseaxis1 = 256;
    CARRY_Plain();
    union REGS r = {};
    int86(0x33, &r, &r);
    ASSERT_EQ(r.x.ax, 0xFFFF);
    for (size_t i = 0; i < c.presses.size(); i++) {
        GetDeviceInput();
        EXPECT_EQ(control.buttonstate, 5u | (uint32_t)c.presses[i] << 8) << "request " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, WheelPresses, ::testing::ValuesIn(wheel_cases()), CaseName());

// The wheel outside a table of cases: a driver without one, a wrong option.
class Wheel : public LaunchTest
{
};

TEST_F(Wheel, WithoutAWheelTheButtonByteIsAllAsEver)
{
    // A driver without the extension: 11h is unknown to it, and BH holds whatever it holds.
    dossim_mouse_install(0xFFFF);
    dossim_mouse_buttons(0xFF07);
    EXPECT_EQ(MOUSE_InitWheel(), 0);
    for (int i = 0; i < 3; i++) {
        GetDeviceInput();
        EXPECT_EQ(control.buttonstate, 7u);
    }
}

// --- The rows ---

const char kKeys[] = "[Controls]\nControllerType = 3\n"
                     "[KeyDefinitions]\nFire = a\nPrevious_Weapon = b\nNext_Weapon = c\n"
                     "Inventory_Left = d\nInventory_Right = e\n";
const char kUsage[] = "Use -wheel UP,DOWN with two names from [KeyDefinitions],\n"
                      "e.g. -wheel Previous_Weapon,Next_Weapon.\nThe game was not started.\n";
const uint8_t U = CONTROL_UNMAPPED;

struct RowCase {
    const char *name;
    std::vector<std::string> args;
    const char *cfg; // the whole DUKE3D.CFG; null for none
    bool wheel;      // the driver has the extension
    uint8_t rows[4]; // buttonmap[8][0], [8][1], [9][0], [9][1]
    uint8_t mask;
    int32_t status;
    std::string said; // after "Mouse has been initialized\n"
};

class WheelRows : public LaunchTest, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(WheelRows, FollowTheOptionsAndTheKeyDefinitions)
{
    const RowCase &c = GetParam();
    if (c.cfg != nullptr)
        add_file("DUKE3D.CFG", c.cfg);
    dossim_mouse_install(0xFFFF);
    if (c.wheel)
        dossim_mouse_wheel({});
    args(c.args);
    FindCFG();
    ResetCONTROL();
    dossim_calls.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(InitializeDevice(), c.status);
    out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out, std::string(c.cfg != nullptr ? "" : kNoCfgWarning) +
                       "Mouse has been initialized\n" + c.said);
    const uint8_t *rows = &control.buttonmap[WHEEL_UP_ROW][0];
    EXPECT_EQ(std::vector<uint8_t>(rows, rows + 4), std::vector<uint8_t>(c.rows, c.rows + 4));
    EXPECT_EQ(wheel_mask, c.mask);
    // No other row moves: 3 to 7 and 10 to 31 stay unmapped.
    std::vector<uint8_t> b = block_bytes();
    for (int i = CONTROL_OFS_BUTTONMAP + 6; i < CONTROL_OFS_ANALOGAXESMAP; i++) {
        if (i < CONTROL_OFS_BUTTONMAP + 2 * WHEEL_UP_ROW || i >= CONTROL_OFS_BUTTONMAP + 20)
            EXPECT_EQ(b[i], U) << "offset " << i;
    }
    // The driver hears of the wheel only when the options are right and do not turn it off.
    bool asked = c.status == 0 && !(c.args.size() == 1 && c.args[0] == "-nowheel");
    ASSERT_EQ(dossim_calls.size(), asked ? 2u : 1u);
    EXPECT_EQ(dossim_calls.back().in.x.ax, asked ? 0x11 : 0);
}

const std::string kDefaults = "Mouse wheel: up Previous_Weapon, down Next_Weapon\n";

INSTANTIATE_TEST_SUITE_P(
    Options, WheelRows,
    ::testing::Values(
        RowCase{"Defaults", {}, kKeys, true, {1, 63, 2, 63}, W_BOTH, 0, kDefaults},
        RowCase{"Chosen",
                {"-wheel", "Inventory_Left,Inventory_Right"},
                kKeys,
                true,
                {3, 63, 4, 63},
                W_BOTH,
                0,
                "Mouse wheel: up Inventory_Left, down Inventory_Right\n"},
        RowCase{"AnySpellingOfTheOption",
                {"/WHEEL", "Fire,Fire"},
                kKeys,
                true,
                {0, 63, 0, 63},
                W_BOTH,
                0,
                "Mouse wheel: up Fire, down Fire\n"},
        RowCase{"NameMissing",
                {"-wheel", "Jump,Next_Weapon"},
                kKeys,
                true,
                {U, U, 2, 63},
                W_DOWN,
                0,
                "Warning: \"Jump\" is not a key of [KeyDefinitions]:\n  wheel up does nothing.\n"
                "Mouse wheel: up Jump, down Next_Weapon\n"},
        RowCase{"LetterCaseCounts",
                {"-wheel", "Previous_Weapon,next_weapon"},
                kKeys,
                true,
                {1, 63, U, U},
                W_UP,
                0,
                "Warning: \"next_weapon\" is not a key of [KeyDefinitions]:\n  wheel down does "
                "nothing.\nMouse wheel: up Previous_Weapon, down next_weapon\n"},
        RowCase{"NoConfigurationFile",
                {},
                nullptr,
                true,
                {U, U, U, U},
                0,
                0,
                "Warning: \"Previous_Weapon\" is not a key of [KeyDefinitions]:\n  wheel up does "
                "nothing.\nWarning: \"Next_Weapon\" is not a key of [KeyDefinitions]:\n  wheel "
                "down does nothing.\n" +
                    kDefaults},
        RowCase{"DriverWithoutAWheel", {}, kKeys, false, {U, U, U, U}, 0, 0, ""},
        RowCase{"DriverWithoutAWheelAndTheOption",
                {"-wheel", "Fire,Fire"},
                kKeys,
                false,
                {U, U, U, U},
                0,
                0,
                "Warning: the mouse driver reports no wheel, so -wheel does nothing.\n"},
        RowCase{"TurnedOff", {"-nowheel"}, kKeys, true, {U, U, U, U}, 0, 0, ""},
        RowCase{"NoValue",
                {"-wheel"},
                kKeys,
                true,
                {U, U, U, U},
                0,
                -1,
                std::string("ERROR: -wheel needs a value.\n") + kUsage},
        RowCase{"OneName",
                {"-wheel", "Fire"},
                kKeys,
                true,
                {U, U, U, U},
                0,
                -1,
                std::string("ERROR: \"Fire\" is not two function names.\n") + kUsage},
        RowCase{"EmptyUp",
                {"-wheel", ",Fire"},
                kKeys,
                true,
                {U, U, U, U},
                0,
                -1,
                std::string("ERROR: \",Fire\" is not two function names.\n") + kUsage},
        RowCase{"EmptyDown",
                {"-wheel", "Fire,"},
                kKeys,
                false,
                {U, U, U, U},
                0,
                -1,
                std::string("ERROR: \"Fire,\" is not two function names.\n") + kUsage},
        RowCase{"ThreeNames",
                {"-wheel", "Fire,Fire,Fire"},
                kKeys,
                true,
                {U, U, U, U},
                0,
                -1,
                std::string("ERROR: \"Fire,Fire,Fire\" is not two function names.\n") + kUsage},
        RowCase{"BothOptions",
                {"-wheel", "Fire,Fire", "-nowheel"},
                kKeys,
                true,
                {U, U, U, U},
                0,
                -1,
                std::string("ERROR: -wheel and -nowheel cannot both be given.\n") + kUsage}),
    CaseName());

TEST_F(Wheel, AWrongWheelOptionStartsNoGame)
{
    add_file("DUKE3D.CFG", kKeys);
    dossim_mouse_install(0xFFFF);
    dossim_mouse_wheel({});
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    EXPECT_EQ(run_main({"-wheel", "Fire", "-launch", "GAME.EXE"}), LAUNCH_FAILURE);
    EXPECT_TRUE(dossim_runs.empty()) << out;
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_NE(out.find("The game was not started.\n"), std::string::npos) << out;
}

} // namespace
