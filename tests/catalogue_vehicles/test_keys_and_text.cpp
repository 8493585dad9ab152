// Keys and overlay text of the four vehicle and mechanism scenes.
#include "scenes/catalogue/vehicles/apply_force.h"
#include "scenes/catalogue/vehicles/body_types.h"
#include "scenes/catalogue/vehicles/car.h"
#include "scenes/catalogue/vehicles/theo_jansen.h"
#include "tests/catalogue_vehicles/vehicle_probe.h"

#include <cstring>

namespace {

// Builds the suffix of a parameterized test's name. gtest accepts only letters, digits and
// underscores there, so spaces and the apostrophe are dropped: "Theo Jansen's Walker" becomes
// "TheoJansensWalker". Titles in one table must still differ after this, because gtest needs
// unique names.
std::string NameOf(const char* title)
{
    std::string name;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char* c = title; *c; ++c)
        if (isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

// ---- text -------------------------------------------------------------------

struct TextCase
{
    // Serves three ends: it selects the scene, is drawn as the frame's title, and names the test.
    // The title line itself is not listed in the two vectors below.
    const char* title;
    std::vector<std::string> running; // lines of a running frame
    std::vector<std::string> paused;  // the same frame paused
};

const char* const kCarKeys = "Keys: left = a, brake = s, right = d, hz down = q, hz up = e";
// The line for the car as built; CarFrequency covers the values after key presses.
const char* const kCarFrequency = "frequency = 4 hz, damping ratio = 0.7";
const char* const kWalkerKeys = "Keys: left = a, brake = s, right = d, toggle motor = m";
const char* const kBodyTypesKeys = "Keys: (d) dynamic, (s) static, (k) kinematic";
const char* const kPaused = "****PAUSED****";

// Car and the walker write before the base step, Body Types after it.
const TextCase kTextCases[] = {
    {"Car", {kCarKeys, kCarFrequency}, {kCarKeys, kCarFrequency, kPaused}},
    {"Theo Jansen's Walker", {kWalkerKeys}, {kWalkerKeys, kPaused}},
    {"Apply Force", {}, {kPaused}},
    {"Body Types", {kBodyTypesKeys}, {kPaused, kBodyTypesKeys}},
};

class VehicleText : public testing::TestWithParam<TextCase>
{
};

// Runs one frame of a new scene for each pause state, so nothing carries over from the running
// frame to the paused one. Order matters as well as content: the place of the pause line shows
// when the scene wrote its own text.
TEST_P(VehicleText, LinesStandFromTheTopFifteenPixelsApart)
{
    const TextCase& c = GetParam();
    for (int paused : {0, 1}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        std::unique_ptr<::Test> scene = CreateScene(c.title);
        ASSERT_TRUE(scene);
        Settings settings;
        settings.pause = paused;
        DrawLog log;
        RunFrame(scene.get(), settings, &log, c.title);
        const std::vector<std::string>& expected = paused ? c.paused : c.running;
        std::vector<DrawCall> lines;
        // The title is screen text too, so it is left out by comparing its text. What remains
        // keeps the order of drawing.
        for (const DrawCall& call : log.calls)
            if (call.kind == DrawKind::ScreenText && call.text != c.title)
                lines.push_back(call);
        // Stops here on a mismatch, since the loop indexes both vectors with the same i.
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, expected[i]);
            EXPECT_EQ(lines[i].x, 5);
            // A paused Car has three lines, at y = 30, 45 and 60.
            EXPECT_EQ(lines[i].y, 30 + 15 * int(i));
        }
        // The scene ends with the next free row: 75 after the paused Car's three lines, and still
        // 30 for a running Apply Force, which writes none.
        EXPECT_EQ(scene->m_textLine, 30 + 15 * int(expected.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(FourScenes, VehicleText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return NameOf(info.param.title); });

// ---- which keys act ---------------------------------------------------------

struct KeySetCase
{
    const char* title;
    // Upper-case letters are not listed, so EveryOtherKeyIsIgnored sends them as keys without
    // effect.
    const char* bound;    // every key the scene handles
    // A subset of bound. A bound key left out here sets a value the scene already has.
    const char* changing; // the bound keys that change the scene as built
};

// Car's s sets a motor speed that is already 0, the walker's d sets the speed of 2 it starts with,
// and Body Types' d makes a dynamic platform dynamic. These are handled but leave the fingerprint
// as it was.
const KeySetCase kKeySets[] = {
    {"Car", "asdqe", "adqe"},
    {"Theo Jansen's Walker", "asdm", "asm"},
    {"Apply Force", "wad", "wad"},
    {"Body Types", "dsk", "sk"},
};

class VehicleKeys : public testing::TestWithParam<KeySetCase>
{
};

// Two frames of a fresh scene, after the given keys.
std::vector<float> AfterKeys(const char* title, const std::vector<unsigned char>& keys)
{
    // A scene that cannot be created gives an empty result, which callers must tell apart from a
    // real fingerprint.
    std::unique_ptr<::Test> scene = CreateScene(title);
    if (!scene)
        return {};
    for (unsigned char key : keys) {
        scene->Keyboard(key);
        scene->KeyboardUp(key);
    }
    Settings settings;
    // A force does not show in the fingerprint until a step turns it into velocity, so the world
    // has to run before it is read.
    RunFrames(scene.get(), settings, 2);
    return Fingerprint(scene->m_world);
}

// Sends the whole set of unbound keys to one scene and compares its fingerprint with that of a
// scene given no keys. The floats are compared exactly, so this relies on two new scenes stepping
// identically.
TEST_P(VehicleKeys, EveryOtherKeyIsIgnored)
{
    const KeySetCase& c = GetParam();
    std::vector<unsigned char> others;
    // Starts at 1 because strchr also finds the terminating null, so key 0 would count as bound.
    // For Car, with five bound keys, 250 others remain.
    for (int key = 1; key < 256; ++key)
        if (!strchr(c.bound, key))
            others.push_back(static_cast<unsigned char>(key));
    std::vector<float> untouched = AfterKeys(c.title, {});
    // Two empty fingerprints would compare equal, so without this check a scene that was not
    // created would pass.
    ASSERT_FALSE(untouched.empty());
    EXPECT_EQ(AfterKeys(c.title, others), untouched);
}

// Tests both directions, with a new scene for each bound key: a key in changing must alter the
// fingerprint and the other bound keys must not. Car's a has to differ from the untouched scene,
// while its s has to match it.
TEST_P(VehicleKeys, EachChangingKeyChangesTheScene)
{
    const KeySetCase& c = GetParam();
    std::vector<float> untouched = AfterKeys(c.title, {});
    for (const char* key = c.bound; *key; ++key) {
        bool changes = strchr(c.changing, *key) != nullptr;
        EXPECT_EQ(AfterKeys(c.title, {static_cast<unsigned char>(*key)}) != untouched, changes) << "key " << *key;
    }
}

INSTANTIATE_TEST_SUITE_P(FourScenes, VehicleKeys, testing::ValuesIn(kKeySets),
                         [](const testing::TestParamInfo<KeySetCase>& info) { return NameOf(info.param.title); });

// Sends a press and a release for each character, in order and with no frame between them. What
// the tests read right afterwards is therefore the work of the key handlers alone, not of a step.
void Press(::Test* scene, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        scene->Keyboard(static_cast<unsigned char>(*k));
        scene->KeyboardUp(static_cast<unsigned char>(*k));
    }
}

// ---- Car --------------------------------------------------------------------

struct MotorCase
{
    const char* keys;
    // Expected speed of the rear joint's motor; a, the key for left, gives the positive sign.
    float32 rearSpeed;
};

class CarMotor : public testing::TestWithParam<MotorCase>
{
};

// Reads the joints straight after the keys, without a frame, so the handlers themselves must set
// the motor. Speeds are compared exactly because they are assigned, not simulated.
TEST_P(CarMotor, OnlyTheRearWheelIsDriven)
{
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Press(scene.get(), GetParam().keys);
    EXPECT_EQ(scene->m_rearSpring->GetMotorSpeed(), GetParam().rearSpeed);
    // Stays enabled after s as well: a motor running at speed 0 holds the wheel back, whereas a
    // disabled one would let it roll.
    EXPECT_TRUE(scene->m_rearSpring->IsMotorEnabled());
    EXPECT_FALSE(scene->m_frontSpring->IsMotorEnabled());
    EXPECT_EQ(scene->m_frontSpring->GetMotorSpeed(), 0.0f);
}

// The last of a, s and d decides the speed, and releasing a key does not reset it. q and e leave
// it alone: "dqe" keeps the -50 from d, and "aqsqd" passes through 50 and 0 to end at -50.
INSTANTIATE_TEST_SUITE_P(Keys, CarMotor,
                         testing::Values(MotorCase{"a", 50.0f}, MotorCase{"d", -50.0f}, MotorCase{"s", 0.0f},
                                         MotorCase{"as", 0.0f}, MotorCase{"ad", -50.0f}, MotorCase{"da", 50.0f},
                                         MotorCase{"dqe", -50.0f}, MotorCase{"aqsqd", -50.0f}),
                         [](const testing::TestParamInfo<MotorCase>& info) { return std::string(info.param.keys); });

struct FrequencyCase
{
    const char* keys;
    float32 hz;
    const char* line;
};

class CarFrequency : public testing::TestWithParam<FrequencyCase>
{
};

// The frequency lives in three places that must agree after the keys: the scene's field, the
// overlay line, and the springs of both wheel joints.
TEST_P(CarFrequency, ShownAndCarriedByBothWheels)
{
    const FrequencyCase& c = GetParam();
    auto scene = BuildScene<Car>("Car");
    ASSERT_TRUE(scene);
    Press(scene.get(), c.keys);
    EXPECT_EQ(scene->m_springHz, c.hz);
    Settings settings;
    std::vector<std::string> lines = FrameLines(scene.get(), settings, "Car");
    // The first line lists the keys and the second shows the frequency; the check protects the
    // index below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], c.line);
    for (b2WheelJoint* joint : {scene->m_rearSpring, scene->m_frontSpring}) {
        SCOPED_TRACE(joint == scene->m_rearSpring ? "rear" : "front");
        // The joint works with stiffness and damping, so a frequency read back from it carries
        // rounding. The scene's own field is compared exactly above.
        EXPECT_NEAR(compat::GetSpringFrequencyHz(joint), c.hz, 1e-4f);
        // At 0 Hz both stiffness and damping are 0, which leaves no damping ratio to work out, so
        // the raw values are checked instead.
        if (c.hz > 0.0f) {
            EXPECT_NEAR(compat::GetSpringDampingRatio(joint), 0.7f, 1e-4f);
        } else {
            EXPECT_EQ(joint->GetStiffness(), 0.0f) << "0 Hz is a free suspension";
            EXPECT_EQ(joint->GetDamping(), 0.0f);
        }
    }
}

// From 4 Hz, q takes off 1 and e adds 1, with a floor at 0. The floor does not remember extra
// presses: in "qqqqqe" the fifth q stays at 0, so e gives 1 rather than 0. Twelve presses of e
// reach 4 + 12 = 16.
INSTANTIATE_TEST_SUITE_P(
    Keys, CarFrequency,
    testing::Values(FrequencyCase{"", 4.0f, "frequency = 4 hz, damping ratio = 0.7"},
                    FrequencyCase{"q", 3.0f, "frequency = 3 hz, damping ratio = 0.7"},
                    FrequencyCase{"qqqq", 0.0f, "frequency = 0 hz, damping ratio = 0.7"},
                    FrequencyCase{"qqqqq", 0.0f, "frequency = 0 hz, damping ratio = 0.7"},
                    FrequencyCase{"qqqqqqqqq", 0.0f, "frequency = 0 hz, damping ratio = 0.7"},
                    FrequencyCase{"qqqqqe", 1.0f, "frequency = 1 hz, damping ratio = 0.7"},
                    FrequencyCase{"e", 5.0f, "frequency = 5 hz, damping ratio = 0.7"},
                    FrequencyCase{"eeeeeeeeeeee", 16.0f, "frequency = 16 hz, damping ratio = 0.7"},
                    FrequencyCase{"eq", 4.0f, "frequency = 4 hz, damping ratio = 0.7"}),
    [](const testing::TestParamInfo<FrequencyCase>& info) {
        // A name part cannot be empty, so the case without keys gets a word of its own.
        return info.param.keys[0] ? std::string(info.param.keys) : std::string("none");
    });

// ---- Theo Jansen's Walker ---------------------------------------------------

struct CrankCase
{
    const char* keys;
    bool motorOn;
    // The joint's speed, whether or not the motor is on. For "mam" the motor goes off, takes -2
    // while off, and comes back on still set to -2.
    float32 speed;
};

class WalkerCrank : public testing::TestWithParam<CrankCase>
{
};

// Separates the joint's live state, which the keys change, from the scene's two crank fields,
// which they must leave alone.
TEST_P(WalkerCrank, KeysChangeOnlyTheJoint)
{
    const CrankCase& c = GetParam();
    auto scene = BuildScene<TheoJansen>("Theo Jansen's Walker");
    ASSERT_TRUE(scene);
    Press(scene.get(), c.keys);
    EXPECT_EQ(scene->m_crankJoint->IsMotorEnabled(), c.motorOn);
    EXPECT_EQ(scene->m_crankJoint->GetMotorSpeed(), c.speed);
    EXPECT_EQ(scene->m_crankJoint->GetMaxMotorTorque(), 400.0f);
    // Holds even after m has switched the joint's motor off, so this field must not be read as the
    // motor's current state; ask the joint for that.
    EXPECT_TRUE(scene->m_crankMotorOn);
    EXPECT_EQ(scene->m_crankSpeed, 2.0f);
}

// With the motor off, a, s and d still set the speed it will run at.
INSTANTIATE_TEST_SUITE_P(Keys, WalkerCrank,
                         testing::Values(CrankCase{"a", true, -2.0f}, CrankCase{"s", true, 0.0f},
                                         CrankCase{"d", true, 2.0f}, CrankCase{"ad", true, 2.0f},
                                         CrankCase{"m", false, 2.0f}, CrankCase{"mm", true, 2.0f},
                                         CrankCase{"ma", false, -2.0f}, CrankCase{"mam", true, -2.0f},
                                         CrankCase{"msm", true, 0.0f}, CrankCase{"mmm", false, 2.0f}),
                         [](const testing::TestParamInfo<CrankCase>& info) { return std::string(info.param.keys); });

// ---- Apply Force ------------------------------------------------------------

float32 CentralInertia(const b2Body* body)
{
    // Box2D gives the inertia about the body's origin, but a free body turns about its centre of
    // mass. The parallel axis theorem takes off mass times the squared distance between the two.
    return body->GetInertia() - body->GetMass() * b2Dot(body->GetLocalCenter(), body->GetLocalCenter());
}

// The step length the tests expect when they leave Settings as constructed.
const float32 kStep = 1.0f / 60.0f;

// Velocities after one step of the given length from rest under a force f
// at p and a torque, with the rocket's damping.
void ExpectOneStepOfPush(const b2Body* rocket, b2Vec2 f, b2Vec2 p, float32 torque, float32 step = kStep)
{
    // There is no gravity or contact term, so the prediction holds only while the push is the one
    // thing acting on the rocket.
    b2Vec2 v = (step / rocket->GetMass()) * f;
    // Box2D damps in the same step, after adding the force. With damping 0.1 at 60 Hz the factor
    // is 1 / (1 + 0.1 / 60), about 0.998.
    v *= 1.0f / (1.0f + step * rocket->GetLinearDamping());
    // The centre is read after the step, when the rocket has already moved. From rest it moves
    // along f, and a shift along f leaves this cross product unchanged.
    float32 w = step * (torque + b2Cross(p - rocket->GetWorldCenter(), f)) / CentralInertia(rocket);
    w *= 1.0f / (1.0f + step * rocket->GetAngularDamping());
    EXPECT_NEAR(rocket->GetLinearVelocity().x, v.x, 1e-4f);
    EXPECT_NEAR(rocket->GetLinearVelocity().y, v.y, 1e-4f);
    EXPECT_NEAR(rocket->GetAngularVelocity(), w, 1e-4f);
}

TEST(ApplyForceKeys, WPushesTheUpsideDownRocketUpAtItsNose)
{
    auto scene = BuildScene<ApplyForce>("Apply Force");
    ASSERT_TRUE(scene);
    b2Body* rocket = scene->m_rocket;
    // Force and point are taken before the frame, because the step moves the rocket and the same
    // calls would then answer for its new pose.
    b2Vec2 f = rocket->GetWorldVector(b2Vec2(0.0f, -200.0f));
    b2Vec2 p = rocket->GetWorldPoint(b2Vec2(0.0f, 2.0f));
    EXPECT_NEAR(f.x, 0.0f, 1e-4f);
    EXPECT_NEAR(f.y, 200.0f, 1e-4f) << "turned by pi, the push points up the view";
    scene->Keyboard('w');
    Settings settings;
    RunFrame(scene.get(), settings);
    ExpectOneStepOfPush(rocket, f, p, 0.0f);
    // Rules out a match in which the predicted and measured speeds are both close to zero.
    EXPECT_GT(rocket->GetLinearVelocity().y, 1.0f);
}

TEST(ApplyForceKeys, AAndDTurnTheRocketEachWay)
{
    // Each key gets its own scene because the prediction starts from rest.
    for (char key : {'a', 'd'}) {
        SCOPED_TRACE(key);
        auto scene = BuildScene<ApplyForce>("Apply Force");
        ASSERT_TRUE(scene);
        scene->Keyboard(key);
        Settings settings;
        RunFrame(scene.get(), settings);
        // With a zero force the point does not matter, so only the torque turns the rocket: a
        // counter-clockwise, d clockwise.
        ExpectOneStepOfPush(scene->m_rocket, b2Vec2_zero, b2Vec2_zero, key == 'a' ? 50.0f : -50.0f);
    }
}

// The keys apply forces, which act for the length of the step: at a lower
// rate each push gives the rocket more speed, at a higher one less.
class ApplyForceRate : public testing::TestWithParam<float32>
{
};

// Repeats the three pushes at other rates. At 30 Hz the step lasts twice as long as at 60 Hz, so
// one press gives about twice the speed, slightly less because damping also acts for longer.
TEST_P(ApplyForceRate, APushActsForOneStepOfTheChosenRate)
{
    const float32 hz = GetParam();
    for (char key : {'w', 'a', 'd'}) {
        SCOPED_TRACE(key);
        auto scene = BuildScene<ApplyForce>("Apply Force");
        ASSERT_TRUE(scene);
        b2Body* rocket = scene->m_rocket;
        b2Vec2 f = key == 'w' ? rocket->GetWorldVector(b2Vec2(0.0f, -200.0f)) : b2Vec2_zero;
        b2Vec2 p = key == 'w' ? rocket->GetWorldPoint(b2Vec2(0.0f, 2.0f)) : b2Vec2_zero;
        float32 torque = key == 'a' ? 50.0f : key == 'd' ? -50.0f : 0.0f;
        scene->Keyboard(key);
        Settings settings;
        settings.hz = hz;
        RunFrame(scene.get(), settings);
        ExpectOneStepOfPush(rocket, f, p, torque, 1.0f / hz);
    }
}

INSTANTIATE_TEST_SUITE_P(Hertz, ApplyForceRate, testing::Values(30.0f, 60.0f, 120.0f),
                         [](const testing::TestParamInfo<float32>& info) {
                             // Goes through int because to_string of a float gives "30.000000",
                             // and a dot is not allowed in a test name.
                             return std::to_string(int(info.param)) + "Hz";
                         });

// A key event pushes in one step only; afterwards the damping slows the rocket.
TEST(ApplyForceKeys, EachKeyEventPushesOnce)
{
    auto scene = BuildScene<ApplyForce>("Apply Force");
    ASSERT_TRUE(scene);
    Settings settings;
    scene->Keyboard('w');
    RunFrame(scene.get(), settings);
    float32 first = scene->m_rocket->GetLinearVelocity().y;
    RunFrame(scene.get(), settings);
    // No key came before this frame, so only the linear damping of 0.1 acts. A force that outlived
    // its step would raise the speed instead.
    EXPECT_NEAR(scene->m_rocket->GetLinearVelocity().y, first / (1.0f + 0.1f * kStep), 1e-5f);
    scene->Keyboard('w');
    scene->Keyboard('w');
    RunFrame(scene.get(), settings);
    // The rocket still has nearly its first speed, so two more pushes bring it close to 3 times
    // first, while a single one would stay below 2. The bound of 2.5 tells them apart.
    EXPECT_GT(scene->m_rocket->GetLinearVelocity().y, 2.5f * first) << "two events, two pushes";
}

// ---- Body Types -------------------------------------------------------------

struct TypeCase
{
    const char* keys;
    b2BodyType type;
};

class BodyTypesKeys : public testing::TestWithParam<TypeCase>
{
};

// The type is read without running a frame, so the handler must change it at once. The strut is
// checked as well, since the keys must act on the platform alone.
TEST_P(BodyTypesKeys, LastKeyChoosesThePlatformType)
{
    auto scene = BuildScene<BodyTypes>("Body Types");
    ASSERT_TRUE(scene);
    Press(scene.get(), GetParam().keys);
    EXPECT_EQ(scene->m_slidingPlatform->GetType(), GetParam().type);
    EXPECT_EQ(scene->m_strut->GetType(), b2_dynamicBody);
}

// Includes returning to the first type with "kd" and repeating a key with "kks", so no choice may
// depend on the type before it.
INSTANTIATE_TEST_SUITE_P(Keys, BodyTypesKeys,
                         testing::Values(TypeCase{"", b2_dynamicBody}, TypeCase{"s", b2_staticBody},
                                         TypeCase{"k", b2_kinematicBody}, TypeCase{"kd", b2_dynamicBody},
                                         TypeCase{"ks", b2_staticBody}, TypeCase{"sk", b2_kinematicBody},
                                         TypeCase{"kks", b2_staticBody}),
                         [](const testing::TestParamInfo<TypeCase>& info) {
                             return info.param.keys[0] ? std::string(info.param.keys) : std::string("none");
                         });

// k starts the platform leftwards at speed 3 without rotation, from wherever
// it is and however it moved before.
TEST(BodyTypesKeysK, StartsALeftwardPatrolFromWhereThePlatformIs)
{
    auto scene = BuildScene<BodyTypes>("Body Types");
    ASSERT_TRUE(scene);
    b2Body* platform = scene->m_slidingPlatform;
    // Gives the platform a spin so that the zero checked below must come from the key.
    platform->SetAngularVelocity(1.5f);
    scene->Keyboard('k');
    EXPECT_EQ(platform->GetLinearVelocity(), b2Vec2(-3.0f, 0.0f));
    EXPECT_EQ(platform->GetAngularVelocity(), 0.0f);

    // Second round: the platform is already kinematic, has been moved, and travels right. Pressing
    // k again must still turn it left, and must not put it back where it started.
    platform->SetTransform(b2Vec2(7.0f, 5.0f), 0.0f);
    platform->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    scene->Keyboard('k');
    EXPECT_EQ(platform->GetLinearVelocity(), b2Vec2(-3.0f, 0.0f));
    EXPECT_EQ(platform->GetPosition(), b2Vec2(7.0f, 5.0f));
}

} // namespace
