// Springs that the steps tune to their pose (compat::StepWorld) are written
// with the frequency and damping ratio they were given, not with what their
// stiffness at the last pose would make of them.
#include "tests/worldjson/sample_worlds.h"

#include <memory>

namespace {

struct WorldDeleter
{
    void operator()(b2World* world) const { compat::DestroyWorld(world); }
};
using WorldPtr = std::unique_ptr<b2World, WorldDeleter>;

void StepBridged(b2World* world, int steps)
{
    for (int i = 0; i < steps; ++i)
        compat::StepWorld(world, 1.0f / 60.0f, 8, 3);
}

// A turned box hung from a static anchor by its corner, and a wheel on an
// off-centre mount of a spinning body: the mass each spring moves depends
// on the lever arms. Frequencies and ratios as hex bits: 2.3, 0.3, 4.1, 0.7.
const char* const kSprings = R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [
    {"type": 0},
    {"type": 2, "awake": true, "angle": 0.4, "position": {"x": 3, "y": 0}, "massData-mass": 1,
     "massData-I": 0.354, "fixture": [{"density": 1,
     "polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [-0.25, -0.25, 0.25, 0.25]}}}]},
    {"type": 2, "awake": true, "angularVelocity": 3, "position": {"x": -3, "y": 2}, "massData-mass": 3,
     "massData-I": 1.06, "fixture": [{"density": 3,
     "polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [-0.25, -0.25, 0.25, 0.25]}}}]},
    {"type": 2, "awake": true, "position": {"x": -2.2, "y": 1.4}, "massData-mass": 0.5, "massData-I": 0.04,
     "fixture": [{"density": 1,
     "circle": {"radius": 0.4}}]}],
  "joint": [
    {"type": "distance", "bodyA": 0, "bodyB": 1, "anchorA": {"x": 0, "y": 2}, "anchorB": {"x": -1, "y": 0.25},
     "length": 3, "frequency": "40133333", "dampingRatio": "3E99999A"},
    {"type": "wheel", "bodyA": 2, "bodyB": 3, "anchorA": {"x": 0.8, "y": -0.6}, "anchorB": 0,
     "localAxisA": {"x": 0, "y": 1}, "springFrequency": "40833333", "springDampingRatio": "3F333333"}]})";

float Member(Json::Value& value, const char* key)
{
    return Sorvex::jsonToFloat(key, value, -1.0f);
}

// The joints of a written world, by type.
Json::Value JointOfType(const Json::Value& world, const char* type)
{
    for (const Json::Value& joint : world["joint"])
        if (joint["type"].asString() == type)
            return joint;
    ADD_FAILURE() << "no " << type << " joint written";
    return Json::Value();
}

TEST(SteppedSprings, AReadWorldWritesItsDocumentsFrequenciesAfterSteps)
{
    Sorvex sorvex(false);
    ReadResult read = ReadCapturing(sorvex, kSprings);
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    ASSERT_TRUE(read.problems.empty()) << read.output;
    ASSERT_EQ(read.joints.size(), 2u);
    float created = static_cast<b2DistanceJoint*>(read.joints[0])->GetStiffness();
    StepBridged(world.get(), 60);
    ASSERT_NE(static_cast<b2DistanceJoint*>(read.joints[0])->GetStiffness(), created) << "the steps tuned it";

    Json::Value written = sorvex.b2j(world.get());
    Json::Value distance = JointOfType(written, "distance");
    Json::Value wheel = JointOfType(written, "wheel");
    EXPECT_EQ(Bits(Member(distance, "frequency")), 0x40133333u);
    EXPECT_EQ(Bits(Member(distance, "dampingRatio")), 0x3E99999Au);
    EXPECT_EQ(Bits(Member(wheel, "springFrequency")), 0x40833333u);
    EXPECT_EQ(Bits(Member(wheel, "springDampingRatio")), 0x3F333333u);
}

// A world built in code has no document record: its springs are read back
// from the stiffness they were made with.
TEST(SteppedSprings, ABuiltWorldWritesTheFrequenciesItsSpringsWereGiven)
{
    Sorvex sorvex(true);
    ReadResult read = ReadCapturing(sorvex, kSprings);
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    ASSERT_EQ(read.joints.size(), 2u);
    // Springs of its own, made the way scenes make them.
    b2DistanceJointDef distanceDef;
    distanceDef.Initialize(read.bodies[0], read.bodies[1], b2Vec2(0.0f, 2.0f),
                           read.bodies[1]->GetWorldPoint(b2Vec2(1.0f, 0.25f)));
    compat::SetSpring(distanceDef, 3.5f, 0.2f);
    world->CreateJoint(&distanceDef);
    b2WheelJointDef wheelDef;
    wheelDef.Initialize(read.bodies[2], read.bodies[3], read.bodies[3]->GetPosition(), b2Vec2(0.0f, 1.0f));
    compat::SetSpring(wheelDef, 6.0f, 0.5f);
    world->CreateJoint(&wheelDef);
    StepBridged(world.get(), 60);

    Json::Value written = sorvex.b2j(world.get());
    int checked = 0;
    for (Json::Value& joint : written["joint"]) {
        if (joint["type"].asString() == "distance" && Member(joint, "frequency") > 3.0f) {
            EXPECT_FLOAT_EQ(Member(joint, "frequency"), 3.5f);
            EXPECT_FLOAT_EQ(Member(joint, "dampingRatio"), 0.2f);
            ++checked;
        }
        if (joint["type"].asString() == "wheel" && Member(joint, "springFrequency") > 5.0f) {
            EXPECT_FLOAT_EQ(Member(joint, "springFrequency"), 6.0f);
            EXPECT_FLOAT_EQ(Member(joint, "springDampingRatio"), 0.5f);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2) << "both springs written with their own frequency";
}

} // namespace
