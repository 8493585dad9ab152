// Documents at the edges of what Box2D can take: whatever stepping makes of
// a readable world reads back; quantities Box2D cannot invert and crowds of
// fixtures it cannot pair are refused with a line.
#include "tests/worldjson/sample_worlds.h"
#include "worldjson/value_limits.h"
#include "worldjson/world_limits.h"

#include <cmath>
#include <memory>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

bool IsFinite(b2World* world) { return worldjson::IsFinite(*world); }

// Reads the document; fails the test unless it was read whole.
WorldPtr ReadWhole(const std::string& document, bool numeric)
{
    Sorvex reader(numeric);
    ReadResult read = ReadCapturing(reader, document);
    EXPECT_TRUE(read.world) << read.output;
    EXPECT_TRUE(read.problems.empty()) << read.output;
    return WorldPtr(read.world);
}

std::string Ball(const std::string& members)
{
    return R"({"type": 2, "awake": true, "allowSleep": false, )" + members +
           R"(, "fixture": [{"density": 1, "friction": 0.5, "circle": {"radius": 0.5}}]})";
}

struct SteppedCase
{
    const char* name;
    std::string document;
};

std::vector<SteppedCase> SteppedCases()
{
    const std::string far = R"("massData-mass": 2, "massData-center": {"x": 1e6, "y": -1e6}, "massData-I": 5e12)";
    return {
        {"bodies near the old limit move past it",
         R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [)" +
             Ball(R"("position": {"x": 999999, "y": -999999}, "linearVelocity": {"x": 100, "y": -100})") + "," +
             Ball(R"("position": {"x": -999999, "y": 999999}, "linearVelocity": {"x": -100, "y": 100})") + "]}"},
        {"spinning bodies far out with their centre of mass far from their origin",
         R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [)" +
             Ball(R"("position": {"x": 1e15, "y": -1e15}, "angularVelocity": 90, )" + far) + "," +
             Ball(R"("position": {"x": 70368744177664, "y": 0}, "angularVelocity": -90, )" + far) + "," +
             Ball(R"("position": {"x": -35184370000000, "y": 1e13}, "angularVelocity": 90, )" + far) + "," +
             Ball(R"("position": {"x": 67108864, "y": -67108000}, "angularVelocity": 90, )" + far) + "]}"},
        {"angles at the limit and where they stop changing",
         "{\"autoClearForces\": true, \"body\": [" + Ball(R"("angle": 1e15, "angularVelocity": 1000)") + "," +
             Ball(R"("angle": -33554430, "angularVelocity": -1000)") + "," +
             Ball(R"("angle": 33554430, "angularVelocity": 1000)") + "]}"},
        {"velocities far beyond a step, and a bounce that gains speed",
         R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "continuousPhysics": true, "body": [
             {"type": 0, "fixture": [{"edge": {"vertex1": {"x": -50, "y": 0}, "vertex2": {"x": 50, "y": 0}}}]},)" +
             Ball(R"("position": {"x": -20, "y": 10}, "linearVelocity": {"x": 1e30, "y": -3e38}, "angularVelocity": -3e38)") +
             R"(, {"type": 2, "awake": true, "bullet": true, "position": {"x": 5, "y": 0.6},
               "linearVelocity": {"x": 0, "y": -50},
               "fixture": [{"density": 1, "restitution": 3, "circle": {"radius": 0.5}}]}]})"},
        // A joint corrects a position error at once, whatever its size, and
        // turns a body of tiny inertia whose anchor is near its centre by the
        // error over that distance: here about 1e16 rad in one step.
        {"a joint that turns a body through 1e16 rad",
         R"({"autoClearForces": true, "body": [{"type": 0, "position": {"x": -1e6, "y": 0}},
             {"type": 2, "awake": true, "position": {"x": 1e6, "y": 0}, "massData-mass": 1, "massData-I": 1e-20}],
            "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1, "anchorA": 0, "anchorB": {"x": 0, "y": 1e-10}}]})"},
        {"a mouse joint and a pulley on bodies far out",
         R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [{"type": 0, "position": {"x": 1e13, "y": 0}},)" +
             Ball(R"("position": {"x": 1e13, "y": 5}, "angularVelocity": 30)") + "," +
             Ball(R"("position": {"x": -9e14, "y": 9e14}, "angularVelocity": 30)") + "," +
             Ball(R"("position": {"x": 9e14, "y": 9e14})") + R"(], "joint": [
             {"type": "mouse", "bodyA": 0, "bodyB": 1, "target": {"x": 1e13, "y": 2e6},
              "anchorB": {"x": 1e13, "y": 5.5}, "maxForce": 1e6, "frequency": 5, "dampingRatio": 0.7},
             {"type": "pulley", "bodyA": 2, "bodyB": 3, "groundAnchorA": {"x": -1e15, "y": 1e15},
              "groundAnchorB": {"x": 1e15, "y": 1e15}, "anchorA": {"x": 7e5, "y": 0}, "anchorB": {"x": -7e5, "y": 0},
              "lengthA": 1.4e14, "lengthB": 1.4e14, "ratio": 1}]})"},
    };
}

// Three rounds of: step, write in both forms, read back whole.
TEST(WorldJsonLimits, WhatSteppingMakesOfAReadableWorldReadsBack)
{
    for (const SteppedCase& c : SteppedCases()) {
        for (float hz : {60.0f, 1.0e6f}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(hz) + " Hz");
            WorldPtr world = ReadWhole(c.document, true);
            ASSERT_TRUE(world);
            for (int round = 0; round < 3; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                for (int i = 0; i < 60; ++i)
                    world->Step(1.0f / hz, 8, 3);
                ASSERT_TRUE(IsFinite(world.get())) << "the case must stay finite to test anything";
                Sorvex hex(false), numeric(true);
                std::string hexDocument = hex.writeToString(world.get());
                WorldPtr fromNumbers = ReadWhole(numeric.writeToString(world.get()), true);
                world = ReadWhole(hexDocument, false);
                ASSERT_TRUE(world && fromNumbers);
            }
        }
    }
}

TEST(WorldJsonLimits, AsleepSpinThatOverflowsTheVelocityIsRefused)
{
    // An asleep body keeps the velocity of its origin while its centre of
    // mass moves away from it: spin times that offset must stay finite.
    ReadResult read = ReadCapturing(R"({"autoClearForces": true, "body": [{"type": 2, "awake": false,
        "angularVelocity": 1e38, "massData-mass": 1, "massData-center": {"x": 1e6, "y": 0}, "massData-I": 2e12}]})");
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    EXPECT_EQ(read.output, "Skipped body 0: \"angularVelocity\" about \"massData-center\" gives its origin a velocity "
                           "beyond the float range\n");
    // Awake, the velocity of the centre is set as it stands.
    read = ReadCapturing(R"({"autoClearForces": true, "body": [{"type": 2, "awake": true,
        "angularVelocity": 1e38, "massData-mass": 1, "massData-center": {"x": 1e6, "y": 0}, "massData-I": 2e12}]})");
    WorldPtr awake(read.world);
    ASSERT_TRUE(awake);
    EXPECT_EQ(read.output, "");
    EXPECT_EQ(read.bodies[0]->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
}

TEST(WorldJsonLimits, PulleyWhoseLengthsOverflowIsRefused)
{
    ReadResult read = ReadCapturing(R"({"autoClearForces": true, "body": [{"type": 2, "position": {"x": -3e38, "y": 0}},
        {"type": 2}], "joint": [{"type": "pulley", "bodyA": 0, "bodyB": 1, "groundAnchorA": {"x": 3e38, "y": 0},
        "groundAnchorB": {"x": 0, "y": 5}, "lengthA": 1, "lengthB": 5, "ratio": 1}]})");
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    EXPECT_EQ(read.output, "Skipped joint 0: its bodies are too far from its ground anchors to measure\n");
    EXPECT_TRUE(IsFinite(world.get()));
}

TEST(WorldJsonLimits, MouseAnchorThatBodyBCannotHoldInItsFrameIsRefused)
{
    // Both ends are finite, their difference is not.
    ReadResult read = ReadCapturing(R"({"autoClearForces": true, "body": [{"type": 0},
        {"type": 2, "position": {"x": -3e38, "y": 0}}], "joint": [{"type": "mouse", "bodyA": 0, "bodyB": 1,
        "target": {"x": 3e38, "y": 0}, "anchorB": {"x": 3e38, "y": 0}, "maxForce": 10}]})");
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    EXPECT_EQ(read.output, "Skipped joint 0: \"anchorB\" is too far from body B to be held in its frame\n");
}

// The documents of the report: a fixture or mass data too small to invert
// used to read whole and turn every body to NaN within 60 steps.
TEST(WorldJsonLimits, MassesAndInertiasTooSmallToInvertAreRefused)
{
    struct Case
    {
        const char* document;
        const char* line;
    };
    const Case cases[] = {
        {R"({"body":[{"type":2,"fixture":[{"density":1,"circle":{"radius":"1F000000"}}]}]})",
         "Skipped fixture 0 of body 0: its mass would give body 0 a mass of 2.30808e-39, too small for Box2D to "
         "invert"},
        {R"({"body":[{"type":2,"fixture":[{"density":"00000001","circle":{"radius":1}}]}]})",
         "Skipped fixture 0 of body 0: its mass would give body 0 a mass of 4.2039e-45, too small for Box2D to "
         "invert"},
        {R"({"body":[{"type":2,"massData-mass":"00000001","fixture":[{"density":1,"circle":{"radius":1}}]}]})",
         R"(Skipped body 0: "massData-mass" is 1.4013e-45, too small for Box2D to invert)"},
        {R"({"body":[{"type":2,"massData-I":"00000001","fixture":[{"density":1,"circle":{"radius":1}}]}]})",
         R"(Skipped body 0: "massData-I" is 1.4013e-45, too small for Box2D to invert)"},
        {R"({"body":[{"type":2,"massData-mass":1,"massData-center":{"x":1e-20,"y":0},"massData-I":2e-39}]})",
         R"(Skipped body 0: "massData-I" leaves a rotational inertia of 1.9e-39 about "massData-center", too small )"
         "for Box2D to invert"},
        // The opposite end: a sum that overflows.
        {R"({"body":[{"type":2,"fixture":[{"density":1e18,"circle":{"radius":1e6}}]}]})",
         "Skipped fixture 0 of body 0: its mass would overflow the mass or rotational inertia of body 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        std::string document = c.document;
        document.insert(1, R"("gravity": {"x": 0, "y": -10}, "autoClearForces": true, )");
        ReadResult read = ReadCapturing(document);
        WorldPtr world(read.world);
        ASSERT_TRUE(world);
        EXPECT_EQ(read.output, std::string(c.line) + "\n");
        for (int i = 0; i < 60; ++i)
            world->Step(1.0f / 60.0f, 8, 3);
        EXPECT_TRUE(IsFinite(world.get()));
    }
}

TEST(WorldJsonLimits, InversesThatAreSmallButFiniteAreRead)
{
    // Just above the smallest mass and inertia Box2D can invert.
    WorldPtr world = ReadWhole(R"({"autoClearForces":true,"body":[{"type":2,"massData-mass":3e-39,"massData-I":3e-39,
        "fixture":[{"density":1e-26,"circle":{"radius":0.001}}]}]})", true);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->GetBodyList()->GetMass(), 3e-39f);
}

std::string CirclesOnOneBody(int count)
{
    std::string fixtures;
    for (int i = 0; i < count; ++i)
        fixtures += std::string(i ? "," : "") + R"({"density":1,"circle":{"radius":0.1,"center":{"x":)" +
                    std::to_string(0.001 * (i % 10)) + R"(,"y":0}}})";
    return R"({"autoClearForces":true,"body":[{"type":2,"awake":true,"fixture":[)" + fixtures + "]}]}";
}

TEST(WorldJsonLimits, FixturesOverlappingInMorePairsThanBox2DCanPairAreRefused)
{
    // n overlapping circles make n (n - 1) / 2 pairs: 4096 of them stay
    // within the bound (8 386 560 pairs), 4097 pass it (8 390 656).
    ASSERT_EQ(worldjson::kMaxProxyPairs, 8388608);
    ReadResult read = ReadCapturing(CirclesOnOneBody(4097));
    EXPECT_EQ(read.world, nullptr);
    EXPECT_EQ(read.output, "Skipped world: its fixtures overlap in more than 8388608 pairs, more than Box2D can pair "
                           "in one step\n");
    EXPECT_TRUE(read.bodies.empty());

    Sorvex reader(true);
    read = ReadCapturing(reader, CirclesOnOneBody(4096));
    WorldPtr world(read.world);
    ASSERT_TRUE(world) << read.output;
    EXPECT_EQ(worldjson::CountProxyPairs(*world, worldjson::kMaxProxyPairs), 8386560);
    world->Step(1.0f / 60.0f, 8, 3);
    EXPECT_TRUE(IsFinite(world.get()));
}

TEST(WorldJsonLimits, ProxyPairsAreCountedOnceAndTheCountStopsEarly)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    for (int i = 0; i < 5; ++i) {
        def.position.Set(0.1f * float(i), 0.0f);
        world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
    }
    def.position.Set(10.0f, 0.0f);
    world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
    EXPECT_EQ(worldjson::CountProxyPairs(world, 100), 10);
    EXPECT_EQ(worldjson::CountProxyPairs(world, 3), 4);
    // Fat boxes of 0.1 m margin: circles 1.15 m apart still pair.
    def.position.Set(11.15f, 0.0f);
    world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
    EXPECT_EQ(worldjson::CountProxyPairs(world, 100), 11);
}

// The cheap bound never says "at most" of a world that has more pairs, and
// it does say so of a large world that has few.
TEST(WorldJsonLimits, CheapPairBoundHoldsAndSparesSparseWorlds)
{
    auto addCircle = [](b2World& world, b2Vec2 position, float radius) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = position;
        b2CircleShape circle;
        circle.m_radius = radius;
        world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
    };
    // 200 small circles resting on one long box: every pair with the box
    // is one the grid does not see.
    b2World onGround(b2Vec2(0.0f, 0.0f));
    b2BodyDef groundDef;
    b2PolygonShape ground;
    ground.SetAsBox(200.0f, 0.5f);
    onGround.CreateBody(&groundDef)->CreateFixture(&ground, 0.0f);
    for (int i = 0; i < 200; ++i)
        addCircle(onGround, b2Vec2(-199.0f + 2.0f * float(i), 0.8f), 0.4f);
    // Crowds of overlapping circles, a grid of separate ones, and circles of
    // every size around one point.
    b2World crowds(b2Vec2(0.0f, 0.0f));
    for (int i = 0; i < 300; ++i)
        addCircle(crowds, b2Vec2(float(i % 3) * 50.0f + 0.01f * float(i), 0.0f), 0.5f);
    b2World grid(b2Vec2(0.0f, 0.0f));
    for (int i = 0; i < 900; ++i)
        addCircle(grid, b2Vec2(float(i % 30) * 0.95f, float(i / 30) * 0.95f), 0.4f);
    b2World sizes(b2Vec2(0.0f, 0.0f));
    for (int i = 0; i < 120; ++i)
        addCircle(sizes, b2Vec2(0.3f * float(i), 0.0f), 0.05f * float(1 + i % 40) * float(1 + i % 7));

    for (const b2World* world : {&onGround, &crowds, &grid, &sizes}) {
        const int64_t pairs = worldjson::CountProxyPairs(*world, INT64_MAX - 1);
        ASSERT_GT(pairs, 0);
        for (int64_t bound : {int64_t(0), pairs / 4, pairs / 2, pairs - 1})
            EXPECT_TRUE(worldjson::MayPairMoreThan(*world, bound)) << pairs << " pairs, bound " << bound;
    }
    // n(n - 1) / 2 is 404 550 pairs for the grid's 900 circles and 20 100
    // for the 201 fixtures on the ground; their boxes overlap only their
    // neighbours'.
    EXPECT_FALSE(worldjson::MayPairMoreThan(grid, 40000));
    EXPECT_FALSE(worldjson::MayPairMoreThan(onGround, 5000));
}

} // namespace
