// Each control of the panel is bound to its own setting and keeps its own
// limits.
#include "tests/app/panel_fixture.h"

#include <vector>

namespace {

// Ties the label a click is aimed at to the setting it must change, so one loop can test all the
// boxes.
struct CheckBoxCase
{
    const char* label;
    int32 Settings::*field;
};

// The order matters: PanelFields starts with these settings in this order, so entry i here is also
// slot i there.
const CheckBoxCase k_checkBoxes[] = {
    {"Sleep", &Settings::enableSleep},
    {"Warm Starting", &Settings::enableWarmStarting},
    {"Time of Impact", &Settings::enableContinuous},
    {"Sub-Stepping", &Settings::enableSubStepping},
    {"Shapes", &Settings::drawShapes},
    {"Joints", &Settings::drawJoints},
    {"AABBs", &Settings::drawAABBs},
    {"Contact Points", &Settings::drawContactPoints},
    {"Contact Normals", &Settings::drawContactNormals},
    {"Contact Impulses", &Settings::drawContactImpulses},
    {"Friction Impulses", &Settings::drawFrictionImpulses},
    {"Center of Masses", &Settings::drawCOMs},
    {"Statistics", &Settings::drawStats},
    {"Profile", &Settings::drawProfile},
};

// Every field a panel control can change, in one list to compare.
std::vector<float> PanelFields()
{
    // Slots 0 to 13 are the check boxes, 14 velocity iterations, 15 position iterations, 16 Hertz,
    // 17 pause and 18 single step. Everything becomes a float so that two snapshots compare with a
    // single ==. A field added before slot 17 shifts the slots the range test computes.
    std::vector<float> fields;
    for (const CheckBoxCase& c : k_checkBoxes)
        fields.push_back(float(shell.settings.*c.field));
    fields.push_back(float(shell.settings.velocityIterations));
    fields.push_back(float(shell.settings.positionIterations));
    fields.push_back(shell.settingsHz);
    fields.push_back(float(shell.settings.pause));
    fields.push_back(float(shell.settings.singleStep));
    return fields;
}

// A click on a check box flips its own setting and nothing else; a second
// click flips it back.
TEST_F(PanelTest, EachCheckBoxFlipsItsOwnSettingAlone)
{
    for (size_t i = 0; i < std::size(k_checkBoxes); ++i) {
        const CheckBoxCase& c = k_checkBoxes[i];
        std::vector<float> before = PanelFields();
        std::vector<float> expected = before;
        // Only slot i is flipped, so comparing whole snapshots also catches a click that changes
        // some other setting.
        expected[i] = before[i] != 0.0f ? 0.0f : 1.0f;
        ClickControl(c.label);
        EXPECT_EQ(PanelFields(), expected) << c.label;
        ClickControl(c.label);
        EXPECT_EQ(PanelFields(), before) << c.label << " clicked twice";
    }
}

// The expected value is what the setting holds after limiting, not always the number typed.
struct FieldCase
{
    const char* label;
    const char* typed;
    float expected;
};

// Any label other than the two iteration fields reads Hertz, so a new field needs a branch of its
// own here.
float FieldValue(const char* label)
{
    if (std::string(label) == "Vel Iters")
        return float(shell.settings.velocityIterations);
    if (std::string(label) == "Pos Iters")
        return float(shell.settings.positionIterations);
    return shell.settingsHz;
}

// Typed values are kept within each field's own range, its ends included.
TEST_F(PanelTest, EachNumberFieldKeepsItsOwnRange)
{
    // Covers the ends of each range and values just outside: 1 to 500, 0 to 100 and 5 to 200. For
    // example, 501 becomes 500 and 4.5 Hertz becomes 5, while 42.5 stays, as Hertz takes
    // fractions.
    const FieldCase cases[] = {
        {"Vel Iters", "500", 500.0f}, {"Vel Iters", "501", 500.0f}, {"Vel Iters", "1", 1.0f},
        {"Vel Iters", "0", 1.0f},     {"Vel Iters", "-7", 1.0f},    {"Pos Iters", "100", 100.0f},
        {"Pos Iters", "101", 100.0f}, {"Pos Iters", "0", 0.0f},     {"Pos Iters", "-4", 0.0f},
        {"Pos Iters", "37", 37.0f},   {"Hertz", "200", 200.0f},     {"Hertz", "201", 200.0f},
        {"Hertz", "5", 5.0f},         {"Hertz", "4.5", 5.0f},       {"Hertz", "-30", 5.0f},
        {"Hertz", "42.5", 42.5f},
    };
    for (const FieldCase& c : cases) {
        std::vector<float> before = PanelFields();
        ClickControl(c.label);
        ASSERT_TRUE(PanelEditingField()) << c.label;
        Type(c.typed);
        PressEnter();
        LeaveField();
        EXPECT_EQ(FieldValue(c.label), c.expected) << c.label << " typed " << c.typed;
        std::vector<float> after = PanelFields();
        // The number fields follow the 14 check boxes, so Pos Iters is slot 14 + 1 = 15. Its old
        // value is copied back into the new snapshot, since its change is already checked; every
        // other slot must then match.
        size_t own = std::size(k_checkBoxes) + (std::string(c.label) == "Vel Iters"   ? 0
                                                : std::string(c.label) == "Pos Iters" ? 1
                                                                                      : 2);
        after[own] = before[own];
        EXPECT_EQ(after, before) << c.label << " typed " << c.typed << " changed another field";
    }
}

} // namespace
