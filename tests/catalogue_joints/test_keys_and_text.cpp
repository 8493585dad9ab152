// Registry rows, keys and overlay text of the joint scenes.
#include "scenes/catalogue/joints/gears.h"
#include "scenes/catalogue/joints/prismatic.h"
#include "scenes/catalogue/joints/pulleys.h"
#include "scenes/catalogue/joints/rope_joint.h"
#include "scenes/catalogue/joints/slider_crank.h"
#include "tests/catalogue_joints/joint_probe.h"
#include "tests/support/key_sweep.h"
#include "tests/support/scene_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The key-switched state of every joint of a world, in creation order.
struct JointFlags
{
    // Limit, motor and speed are filled in just for revolute and prismatic joints. Other joint
    // types keep the defaults, so two of them compare equal whenever their types match.
    b2JointType type;
    bool limit = false, motor = false;
    float32 speed = 0.0f;
    bool operator==(const JointFlags& o) const
    {
        // Speed is compared exactly, with no tolerance. That suits the expected values in these
        // tests, which are either copied from the built joint or negated, and neither operation
        // rounds.
        return type == o.type && limit == o.limit && motor == o.motor && speed == o.speed;
    }
};

// Lets EXPECT_EQ print readable joint states when two vectors differ. Without a printer,
// googletest falls back to dumping the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const JointFlags& f)
{
    return os << "type " << f.type << " limit " << f.limit << " motor " << f.motor << " speed " << f.speed;
}

// Takes a snapshot by value, so it stays valid for comparison after later key presses. An entry's
// position is the joint's creation index, the same index that KeyCase::joint uses.
std::vector<JointFlags> FlagsOf(b2World* world)
{
    std::vector<JointFlags> flags;
    for (b2Joint* joint : JointsInCreationOrder(world)) {
        JointFlags f;
        f.type = joint->GetType();
        if (f.type == e_revoluteJoint) {
            b2RevoluteJoint* r = static_cast<b2RevoluteJoint*>(joint);
            f = {f.type, r->IsLimitEnabled(), r->IsMotorEnabled(), r->GetMotorSpeed()};
        } else if (f.type == e_prismaticJoint) {
            b2PrismaticJoint* p = static_cast<b2PrismaticJoint*>(joint);
            f = {f.type, p->IsLimitEnabled(), p->IsMotorEnabled(), p->GetMotorSpeed()};
        }
        // Pushed for joints of other types as well, so indices stay aligned with creation order
        // and a joint that is added or removed changes the vector's length.
        flags.push_back(f);
    }
    return flags;
}

struct SceneKeys
{
    const char* title;
    // Each character is one key. An empty string means no key is exempt, as for "Pulleys" and
    // "Gears".
    const char* keys; // the keys the scene binds
};

const SceneKeys kSceneKeys[] = {
    {"Revolute", "lm"}, {"Prismatic", "lms"}, {"Pulleys", ""},
    {"Gears", ""},      {"RopeJoint", "j"},   {"Slider Crank", "fm"},
};

// Googletest finds this by argument lookup and prints the title as the parameter in failure
// messages.
void PrintTo(const SceneKeys& c, std::ostream* os)
{
    *os << c.title;
}

class UnboundKeys : public testing::TestWithParam<SceneKeys>
{
};

// "l" and "m" reach "Pulleys" and "Gears" too, and change nothing there.
TEST_P(UnboundKeys, LeaveEveryJointAsItWas)
{
    // The leading :: is needed. Inside a googletest fixture the plain name Test finds the
    // inherited testing::Test, not the scene base class.
    std::unique_ptr<::Test> scene = CreateScene(GetParam().title);
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // The body count is paired with the joint flags, so a key that adds or removes a body also
    // fails, even if every joint keeps its state.
    ASSERT_TRUE(EveryKeyButKeeps(scene.get(), GetParam().keys,
                                 [&]() { return std::make_pair(FlagsOf(world), world->GetBodyCount()); }));
}

INSTANTIATE_TEST_SUITE_P(AllSix, UnboundKeys, testing::ValuesIn(kSceneKeys),
                         [](const testing::TestParamInfo<SceneKeys>& info) { return TestNameOf(info.param.title); });

enum class Switch
{
    Limit,
    Motor,
    Speed,
};

struct KeyCase
{
    const char* title;
    unsigned char key;
    int joint; // index in creation order
    Switch what;
};

// RopeJoint's "j" has no row here because it removes and recreates a joint instead of flipping a
// flag, so RopeJointKeys tests it. In "Slider Crank" the two keys act on the motors of different
// joints: "f" on the fourth created and "m" on the first.
const KeyCase kKeyCases[] = {
    {"Revolute", 'l', 0, Switch::Limit},     {"Revolute", 'm', 0, Switch::Motor},
    {"Prismatic", 'l', 0, Switch::Limit},    {"Prismatic", 'm', 0, Switch::Motor},
    {"Prismatic", 's', 0, Switch::Speed},    {"Slider Crank", 'f', 3, Switch::Motor},
    {"Slider Crank", 'm', 0, Switch::Motor},
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.title << " key " << c.key;
}

class BoundKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(BoundKeys, SwitchOneThingOfOneJointAndBackOnTheSecondPress)
{
    const KeyCase& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    // This copy stays untouched as the reference for the second press, while the one below is
    // edited into the state expected after the first.
    const std::vector<JointFlags> built = FlagsOf(scene->m_world);
    std::vector<JointFlags> expected = built;
    // A reference into the vector, so the switch below edits expected in place. An index past the
    // last joint throws from at() instead of touching memory outside the vector.
    JointFlags& changed = expected.at(c.joint);
    switch (c.what) {
    case Switch::Limit:
        changed.limit = !changed.limit;
        break;
    case Switch::Motor:
        changed.motor = !changed.motor;
        break;
    case Switch::Speed:
        // Reversal keeps the magnitude: a built speed of 10 becomes -10, and the second press must
        // bring back 10. A row needs a joint with a nonzero speed, since -0 compares equal to 0
        // and would hide a dead key.
        changed.speed = -changed.speed;
        break;
    }

    scene->Keyboard(c.key);
    // Comparing the whole vector also proves that the other joints kept their state, not just that
    // the chosen one switched.
    EXPECT_EQ(FlagsOf(scene->m_world), expected);
    scene->KeyboardUp(c.key);
    EXPECT_EQ(FlagsOf(scene->m_world), expected) << "a key release changes nothing";
    scene->Keyboard(c.key);
    EXPECT_EQ(FlagsOf(scene->m_world), built);
}

INSTANTIATE_TEST_SUITE_P(AllBound, BoundKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             // Titles repeat in the table and googletest requires unique test
                             // names, so the key is appended.
                             return TestNameOf(info.param.title) + "_" + std::string(1, info.param.key);
                         });

TEST(PrismaticKeys, ReversingWhileTheMotorIsOffIsKeptForWhenItComesOn)
{
    auto scene = BuildScene<Prismatic>("Prismatic");
    ASSERT_TRUE(scene);
    // The scene is built with its motor on, so this first press turns it off and the later one
    // turns it on again.
    scene->Keyboard('m');
    scene->Keyboard('s');
    EXPECT_FALSE(scene->m_slider->IsMotorEnabled());
    EXPECT_EQ(scene->m_slider->GetMotorSpeed(), -10.0f);
    scene->Keyboard('m');
    EXPECT_TRUE(scene->m_slider->IsMotorEnabled());
    EXPECT_EQ(scene->m_slider->GetMotorSpeed(), -10.0f);
}

// Each scene with its lines before the first step.
using TextCase = SceneLines;

// Spacing is part of the expected text. A zero printed with %4.0f is three blanks and a 0, which
// together with the blank after the equals sign makes four blanks.
const TextCase kTextCases[] = {
    {"Revolute", {"Keys: (l) limits, (m) motor"}},
    {"Prismatic", {"Keys: (l) limits, (m) motors, (s) speed", "Motor Force =    0"}},
    {"Pulleys", {"L1 + 1.50 * L2 = 30.00"}},
    {"Gears", {"theta1 + 2.00 * theta2 = 0.00", "theta2 + -0.50 * delta = 0.00"}},
    {"RopeJoint", {"Press (j) to toggle the rope joint.", "Rope ON"}},
    {"Slider Crank", {"Keys: (f) toggle friction, (m) toggle motor", "Motor Torque =     0"}},
};

class SceneText : public testing::TestWithParam<TextCase>
{
};

// Paused before any step, every reading is at its built value.
TEST_P(SceneText, PausedFrameDrawsThePauseLineThenTheSceneLines)
{
    const TextCase& c = GetParam();
    Settings settings = WithoutWorldDrawing();
    settings.pause = 1;
    ExpectFirstFrameLines(c.title, settings, WithPauseLine(c.lines));
}

// Running, the scene lines stand from the top, one every 15 pixels.
TEST_P(SceneText, RunningFrameDrawsTheSameLinesFromTheTop)
{
    const TextCase& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    DrawLog log;
    RunFrame(scene.get(), settings, &log, c.title);
    std::vector<std::string> lines = LinesBelowTitle(log, c.title);
    // This has to stop the test on a mismatch, because the loop indexes c.lines with positions
    // taken from lines.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Readings may have moved; the words before them stay.
        std::string words = c.lines[i].substr(0, c.lines[i].find_first_of("=") + 1);
        // For a reading such as "L1 + 1.50 * L2 = 30.00" the comparison ends at the equals sign,
        // so the coefficient is still checked while the value may drift.
        EXPECT_EQ(lines[i].substr(0, words.size()), words);
    }
    ExpectLinesFromTheTop(log, lines, *scene);
}

INSTANTIATE_TEST_SUITE_P(AllSix, SceneText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return TestNameOf(info.param.title); });

// Uses the same printf-style formatting as the overlay text. snprintf cuts off anything beyond 127
// characters instead of overrunning the buffer.
std::string Format(const char* format, float32 a)
{
    char text[128];
    snprintf(text, sizeof text, format, a);
    return text;
}

std::string Format(const char* format, float32 a, float32 b)
{
    char text[128];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

// A reading line: which line below the title, and the text it should
// read for the scene's joints after a frame at this frequency.
struct ReadingCase
{
    const char* title;
    // Zero-based, so 1 is the second line below the title.
    size_t line;
    std::function<std::string(::Test*, float32 hz)> expected;
};

// Each function recomputes its reading from the live joints. The static_cast relies on the row's
// title naming the scene class it casts to, so change both together.
const ReadingCase kReadings[] = {
    {"Prismatic", 1,
     [](::Test* t, float32 hz) {
         return Format("Motor Force = %4.0f", static_cast<Prismatic*>(t)->m_slider->GetMotorForce(hz));
     }},
    {"Slider Crank", 1,
     [](::Test* t, float32 hz) {
         return Format("Motor Torque = %5.0f", static_cast<SliderCrank*>(t)->m_crankMotor->GetMotorTorque(hz));
     }},
    {"Pulleys", 0,
     [](::Test* t, float32) {
         b2PulleyJoint* p = static_cast<Pulleys*>(t)->m_pulley;
         return Format("L1 + %4.2f * L2 = %4.2f", 1.5f, p->GetCurrentLengthA() + 1.5f * p->GetCurrentLengthB());
     }},
    {"Gears", 0,
     [](::Test* t, float32) {
         Gears* g = static_cast<Gears*>(t);
         return Format("theta1 + %4.2f * theta2 = %4.2f", 2.0f,
                       g->m_smallWheelHinge->GetJointAngle() + 2.0f * g->m_largeWheelHinge->GetJointAngle());
     }},
    {"Gears", 1,
     [](::Test* t, float32) {
         Gears* g = static_cast<Gears*>(t);
         // The coefficient is printed with its sign, giving "+ -0.50", while the sum subtracts
         // half the slide. For example, an angle of 0.25 and a translation of 0.5 read 0.00.
         return Format("theta2 + %4.2f * delta = %4.2f", -0.5f,
                       g->m_largeWheelHinge->GetJointAngle() - 0.5f * g->m_rackSlide->GetJointTranslation());
     }},
};

void PrintTo(const ReadingCase& c, std::ostream* os)
{
    *os << c.title << " line " << c.line;
}

class Readings : public testing::TestWithParam<ReadingCase>
{
};

// Forces and torques come from the last step's impulse times the current
// frequency, so a reading taken at 60 Hz in a 30 Hz frame would read double.
TEST_P(Readings, ReadTheJointsAfterTheStepAtTheCurrentFrequency)
{
    const ReadingCase& c = GetParam();
    for (float32 hz : {60.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        // A new scene for each frequency, so the 30 Hz run starts from the built state and not
        // from where the 60 Hz run ended.
        std::unique_ptr<::Test> scene = CreateScene(c.title);
        ASSERT_TRUE(scene);
        Settings settings = WithoutWorldDrawing();
        settings.hz = hz;
        for (int frame = 0; frame < 40; ++frame) {
            DrawLog log;
            RunFrame(scene.get(), settings, &log, c.title);
            std::vector<std::string> lines = LinesBelowTitle(log, c.title);
            ASSERT_GT(lines.size(), c.line);
            // Evaluated after the frame has run, so the joints hold the state the text should
            // show. The assert ends the test at the first wrong frame instead of reporting up to
            // 40 similar failures.
            ASSERT_EQ(lines[c.line], c.expected(scene.get(), hz)) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllReadings, Readings, testing::ValuesIn(kReadings),
                         [](const testing::TestParamInfo<ReadingCase>& info) {
                             // "Gears" has two rows, so the line number keeps the test names
                             // unique.
                             return TestNameOf(info.param.title) + "_line" + std::to_string(info.param.line);
                         });

TEST(RopeJointKeys, JDropsTheRopeAndASecondJRestoresItAsBuilt)
{
    auto scene = BuildScene<RopeJoint>("RopeJoint");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    // Both bodies come from the joint definition, not from m_tether, because the first press sets
    // that pointer to null and the rope made later must join the same two bodies.
    b2Body* heavyBox = scene->m_tetherDef.bodyB;
    b2Body* ground = scene->m_tetherDef.bodyA;

    scene->Keyboard('j');
    EXPECT_EQ(scene->m_tether, nullptr);
    // The chain's ten hinges remain; the restored rope makes eleven.
    EXPECT_EQ(scene->m_world->GetJointCount(), 10);
    for (b2Joint* j = scene->m_world->GetJointList(); j; j = j->GetNext())
        EXPECT_EQ(j->GetType(), e_revoluteJoint) << "only the chain's hinges are left";
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "RopeJoint");
    EXPECT_EQ(LinesBelowTitle(log, "RopeJoint"),
              (std::vector<std::string>{"Press (j) to toggle the rope joint.", "Rope OFF"}));

    scene->Keyboard('j');
    b2Joint* rope = scene->m_tether;
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(scene->m_world->GetJointCount(), 11);
    // Box2D inserts a new joint at the head of the world's list, so the recreated rope comes
    // first.
    EXPECT_EQ(scene->m_world->GetJointList(), rope);
    EXPECT_TRUE(compat::IsRope(rope));
    EXPECT_EQ(rope->GetBodyA(), ground);
    EXPECT_EQ(rope->GetBodyB(), heavyBox);
    b2DistanceJoint* distance = static_cast<b2DistanceJoint*>(rope);
    EXPECT_EQ(distance->GetLocalAnchorA(), b2Vec2(0.0f, 15.0f));
    EXPECT_EQ(distance->GetLocalAnchorB(), b2Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(distance->GetMaxLength(), 9.01f);
    // Zero stiffness means no spring, so the joint acts through its length limits and the rope can
    // hang slack below its maximum length.
    EXPECT_EQ(distance->GetStiffness(), 0.0f);
    RunFrame(scene.get(), settings, &log, "RopeJoint");
    EXPECT_EQ(LinesBelowTitle(log, "RopeJoint"),
              (std::vector<std::string>{"Press (j) to toggle the rope joint.", "Rope ON"}));
}

} // namespace
