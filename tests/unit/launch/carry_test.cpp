// The carry: the rules CARRY_Init gives each game from its configuration file and the
// options, and what GetDeviceInput then hands the game request by request (the emulator
// tests hold the handler's machine code to the same table).
#include "launch_fixture.h"

#include "carry_cases.h"

namespace
{

class CarryTable : public LaunchTest, public ::testing::WithParamInterface<CarryCase>
{
};

TEST_P(CarryTable, GivesWholeStepsAndKeepsTheRest)
{
    const CarryCase &c = GetParam();
    dossim_mouse_install(0xFFFF);
    ResetCONTROL();
    const CarryCaseRules &k = c.rules;
    carry.on = 1;
    carry.aim = k.aim;
    for (int a = 0; a < 2; a++) {
        carry.per_mickey[a] = k.per_mickey[a];
        carry.per[a] = k.per[a];
    }
    for (int r = 0; r < CARRY_RULES; r++) {
        carry.divisor[r] = k.divisor[r];
        carry.step[r] = k.step[r];
        carry.rest[r] = 0;
        carry.bias[r] = k.bias[r];
    }
    for (size_t i = 0; i < c.requests.size(); i++) {
        const CarryRequest &q = c.requests[i];
        dossim_mouse_motion(q.dx, q.dy);
        dossim_mouse_buttons(q.buttons);
        GetDeviceInput();
        EXPECT_EQ(control.axes[0], q.axis0) << "request " << i;
        EXPECT_EQ(control.axes[1], q.axis1) << "request " << i;
        EXPECT_EQ(carry.count_x, q.dx);
        EXPECT_EQ(carry.count_y, q.dy);
    }
    for (int r = 0; r < CARRY_RULES; r++) {
        EXPECT_EQ(carry.rest[r], c.rest[r]) << "rule " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, CarryTable, ::testing::ValuesIn(carry_cases()),
                         [](const testing::TestParamInfo<CarryCase> &info) {
                             return std::string(info.param.name);
                         });

struct RulesCase {
    const char *name;
    const char *cfg;                 // the configuration file's name
    const char *controls;            // lines of its [Controls] section
    std::vector<std::string> option; // Quillrun's options
    CarryCaseRules rules;            // what CARRY_Init makes of them
    uint8_t on;
};

class CarryRules : public LaunchTest, public ::testing::WithParamInterface<RulesCase>
{
};

TEST_P(CarryRules, FollowTheGameOfTheConfigurationFile)
{
    const RulesCase &c = GetParam();
    args(c.option);
    ASSERT_EQ(start_device(c.cfg, std::string("[Controls]\nControllerType = 3\n") + c.controls +
                                      "[KeyDefinitions]\nFire = x\nMouse_Aiming = y\n"),
              0)
        << out;
    const CarryCaseRules &k = c.rules;
    EXPECT_EQ(carry.on, c.on);
    EXPECT_EQ(carry.aim, k.aim);
    for (int a = 0; a < 2; a++) {
        EXPECT_EQ(carry.per_mickey[a], k.per_mickey[a]) << "axis " << a;
        EXPECT_EQ(carry.per[a], k.per[a]) << "axis " << a;
    }
    for (int r = 0; r < CARRY_RULES; r++) {
        EXPECT_EQ(carry.rest[r], 0);
        EXPECT_EQ(carry.divisor[r], k.divisor[r]) << "rule " << r;
        EXPECT_EQ(carry.step[r], k.step[r]) << "rule " << r;
        EXPECT_EQ(carry.bias[r], k.bias[r]) << "rule " << r;
    }
    EXPECT_EQ(carry.signature, CARRY_SIGNATURE);
    EXPECT_EQ(carry.version, CARRY_VERSION);
}

const CarryCaseRules kStepOne = {{6553600, 6553600}, {25600, 25600, 25600}, {1, 1, 1}, {1, 1}, 0};
const char kOne[] = "MouseAnalogScale0 = 65536\nMouseAnalogScale1 = 65536\n";
const char kOneAimHeld[] = "MouseAnalogScale0 = 65536\nMouseAnalogScale1 = 65536\n"
                           "MouseAiming = 1\nMouseButton2 = \"Mouse_Aiming\"\n";
const int32_t SW0 = 1 << 24, SW1 = 1 << 22, SW2 = 1 << 26;

INSTANTIATE_TEST_SUITE_P(
    Games, CarryRules,
    ::testing::Values(
        RulesCase{"Duke", "DUKE3D.CFG", kOne, {}, duke_rules(6553600, 6553600), 1},
        // -scale keeps its fraction; a missing key is one to one, not 65554's 256.07.
        RulesCase{"DukeScaled",
                  "DUKE3D.CFG",
                  "MouseAnalogScale0 = 50000\n",
                  {"-scale", "20,50"},
                  duke_rules(1000000, 3276800),
                  1},
        RulesCase{"DukeAimHeld",
                  "DUKE3D.CFG",
                  "MouseAiming = 1\nMouseButton2 = \"Mouse_Aiming\"\nMouseButton0 = "
                  "\"Mouse_Aiming\"\n",
                  {},
                  duke_rules(6553600, 6553600, 5),
                  1},
        // A toggle's state is the game's: axis 1 keeps moving's step.
        RulesCase{"DukeAimToggled",
                  "DUKE3D.CFG",
                  "MouseAiming = 0\nMouseButton2 = \"Mouse_Aiming\"\n",
                  {},
                  duke_rules(6553600, 6553600),
                  1},
        // A value the file's division makes 0 stays dead.
        RulesCase{"DukeDeadAxis",
                  "DUKE3D.CFG",
                  "MouseAnalogScale0 = 255\nMouseAnalogScale1 = -300\n",
                  {},
                  {{0, -30000}, {25600, 1638400, 4761600}, {1, 64, 186}, {1, 1}, 0},
                  1},
        RulesCase{
            "Sw",
            "SW.CFG",
            kOne,
            {},
            {{6553600, 6553600}, {6553600, 1638400, 26214400}, {SW0, SW1, SW2}, {65536, 65536}, 0},
            1},
        RulesCase{
            "SwAimHeld",
            "SW.CFG",
            kOneAimHeld,
            {},
            {{6553600, 6553600}, {6553600, 1638400, 26214400}, {SW0, SW1, SW2}, {65536, 65536}, 4},
            1},
        // Its step goes with 1 / v: 100000 gives 167.8 units a turn step.
        RulesCase{"SwOwnScale",
                  "SW.CFG",
                  "MouseAnalogScale0 = 100000\nMouseAnalogScale1 = -131072\n",
                  {},
                  {{10000000, -13107200},
                   {4294968, -819200, -13107200},
                   {SW0, SW1, SW2},
                   {100000, -131072},
                   0},
                  1},
        // Moving's step of 2^22 / 100000 units, which the game rounds up: written rounded down.
        RulesCase{"SwMovingRoundedUp",
                  "SW.CFG",
                  "MouseAnalogScale0 = 65536\nMouseAnalogScale1 = 100000\n",
                  {},
                  {{6553600, 10000000},
                   {6553600, 1073742, 17179870},
                   {SW0, SW1, SW2},
                   {65536, 100000},
                   0,
                   {0, 99999, 0}},
                  1},
        // 2^25: turning's and moving's steps are finer than one unit of the axis, and are
        // carried as whole units; aiming's (2 units) stays the game's.
        RulesCase{"SwStepFinerThanAUnit",
                  "SW.CFG",
                  "MouseAnalogScale0 = 33554432\nMouseAnalogScale1 = 33554432\n",
                  {},
                  {{32767 * 25600, 32767 * 25600},
                   {25600, 25600, 51200},
                   {1 << 25, 1 << 25, SW2},
                   {1 << 25, 1 << 25},
                   0},
                  1},
        // Games not measured: only the factor's fraction is carried.
        RulesCase{"Blood", "BLOOD.CFG", kOneAimHeld, {}, kStepOne, 1},
        RulesCase{"Redneck", "REDNECK.CFG", kOne, {}, kStepOne, 1},
        // The largest factor is held where every game is past its limit.
        RulesCase{"LargestFactor",
                  "DUKE3D.CFG",
                  "MouseAnalogScale0 = 2147483647\nMouseAnalogScale1 = -2147483647\n",
                  {"-scale", "1000,1000"},
                  duke_rules(32767 * 25600, -32767 * 25600),
                  1},
        // -nocarry: the plain product, the whole factor, nothing waits.
        RulesCase{"NoCarry",
                  "DUKE3D.CFG",
                  "MouseAnalogScale0 = 50000\nMouseAnalogScale1 = -65536\n",
                  {"-nocarry", "-scale", "50,100"},
                  {{97 * 25600, -256 * 25600}, {25600, 25600, 25600}, {1, 1, 1}, {1, 1}, 0},
                  0}),
    [](const testing::TestParamInfo<RulesCase> &info) { return std::string(info.param.name); });

} // namespace
