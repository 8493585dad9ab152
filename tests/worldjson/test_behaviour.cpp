// Worlds read from documents behave as their 2.3 authors built them: chains
// and ghost edges are solid on both sides, loops hold from inside and out,
// ropes hold, soft distance joints spring at their frequency.
#include "tests/worldjson/sample_worlds.h"

#include <cmath>
#include <memory>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

// Any skipped object fails the test here, but execution goes on and the world may be null, so
// callers assert on the pointer before using it. The pointers put in bodies are owned by the world
// and die with the returned WorldPtr; they follow document order, so 0 is the ground and 1 the
// moving body.
WorldPtr ReadWorld(const std::string& document, std::vector<b2Body*>* bodies = nullptr)
{
    ReadResult read = ReadCapturing(document);
    EXPECT_TRUE(read.problems.empty()) << read.output;
    if (bodies)
        *bodies = read.bodies;
    return WorldPtr(read.world);
}

void StepFor(b2World* world, float seconds)
{
    // The cast drops a partial step: 3 seconds make 180 steps and 1.2 seconds make 72.
    for (int i = 0; i < int(seconds * 60.0f); ++i)
        world->Step(1.0f / 60.0f, 8, 3);
}

// Splices the ground text into the fixture array of a static body 0, so it may hold several
// fixtures separated by commas. The second argument is a whole body object and becomes body 1.
std::string Document(const std::string& groundFixture, const std::string& dynamicBody)
{
    return R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [
        {"type": 0, "fixture": [)" + groundFixture + R"(]},)" + dynamicBody + "]}";
}

const char* const kBoxAbove =
    R"({"type": 2, "awake": true, "position": {"x": 0.5, "y": 3}, "fixture": [{"density": 1, "friction": 0.6,
       "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]})";
// Mirrors the box above: gravity scale -1 makes it fall upwards from y = -3 and press against the
// ground from underneath.
const char* const kBoxBelow =
    R"({"type": 2, "awake": true, "gravityScale": -1, "position": {"x": 0.5, "y": -3}, "fixture": [{"density": 1,
       "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]})";

// The fixture text goes into Document's array, so one case may list two edges. Later tests pick
// kGrounds entries by position, 2 for the chain with ghosts and 3 for the left-to-right edges, so
// new cases belong at the end.
struct GroundCase
{
    const char* name;
    const char* fixture;
};

// Ground along y = 0 from x = -10 to 10, in both walking directions.
const GroundCase kGrounds[] = {
    {"chain left to right", R"({"chain": {"vertices": {"x": [-10, 0, 10], "y": [0, 0, 0]}}})"},
    {"chain right to left", R"({"chain": {"vertices": {"x": [10, 0, -10], "y": [0, 0, 0]}}})"},
    {"chain with ghosts", R"({"chain": {"vertices": {"x": [-10, 0, 10], "y": [0, 0, 0]},
        "hasPrevVertex": true, "prevVertex": {"x": -20, "y": 5}, "hasNextVertex": true,
        "nextVertex": {"x": 20, "y": 5}}})"},
    {"ghost edges left to right", R"({"edge": {"vertex1": {"x": -10, "y": 0}, "vertex2": 0,
        "hasVertex0": true, "vertex0": {"x": -20, "y": 0}, "hasVertex3": true, "vertex3": {"x": 10, "y": 0}}},
        {"edge": {"vertex1": 0, "vertex2": {"x": 10, "y": 0}, "hasVertex0": true,
        "vertex0": {"x": -10, "y": 0}, "hasVertex3": true, "vertex3": {"x": 20, "y": 0}}})"},
    {"ghost edges right to left", R"({"edge": {"vertex1": {"x": 10, "y": 0}, "vertex2": 0,
        "hasVertex0": true, "vertex0": {"x": 20, "y": 0}, "hasVertex3": true, "vertex3": {"x": -10, "y": 0}}},
        {"edge": {"vertex1": 0, "vertex2": {"x": -10, "y": 0}, "hasVertex0": true,
        "vertex0": {"x": 10, "y": 0}}})"},
};

TEST(WorldJsonBehaviour, BoxRestsOnChainsAndGhostEdgesFromEitherSide)
{
    for (const GroundCase& ground : kGrounds) {
        // The box spans x = 0 to 1, so it lands with one side at the vertex at x = 0, where two
        // segments meet.
        for (bool above : {true, false}) {
            SCOPED_TRACE(std::string(ground.name) + (above ? ", box above" : ", box below"));
            std::vector<b2Body*> bodies;
            WorldPtr world = ReadWorld(Document(ground.fixture, above ? kBoxAbove : kBoxBelow), &bodies);
            ASSERT_TRUE(world);
            ASSERT_EQ(bodies.size(), 2u);
            // Falling from y = 3 to rest takes about 0.7 s, which leaves more than 2 s to settle
            // or to sink through.
            StepFor(world.get(), 3.0f);
            float y = bodies[1]->GetPosition().y;
            // Half the box plus the polygon skin.
            EXPECT_NEAR(above ? y : -y, 0.51f, 0.02f);
        }
    }
}

TEST(WorldJsonBehaviour, BoxSlidesAcrossGhostEdgeJunctionsWithoutCatching)
{
    // Two ghost edges meeting at x = 0; a box pushed along stays on the
    // line and keeps sliding past the junction.
    std::string document = Document(kGrounds[3].fixture,
        R"({"type": 2, "awake": true, "position": {"x": -4, "y": 0.51}, "linearVelocity": {"x": 6, "y": 0},
            "fixture": [{"density": 1, "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5],
            "y": [-0.5, -0.5, 0.5, 0.5]}}}]})");
    std::vector<b2Body*> bodies;
    WorldPtr world = ReadWorld(document, &bodies);
    ASSERT_TRUE(world);
    // Without friction the box would travel 6 * 1.2 = 7.2 and end at x = 3.2. The bound of 1
    // leaves room for braking, yet still puts the trailing side at 0.5, past the junction.
    StepFor(world.get(), 1.2f);
    b2Body* box = bodies[1];
    EXPECT_GT(box->GetPosition().x, 1.0f);
    EXPECT_NEAR(box->GetPosition().y, 0.51f, 0.02f);
    // A box that catches on the joint between the edges tips, even if it gets across.
    EXPECT_NEAR(box->GetAngle(), 0.0f, 0.01f);
}

TEST(WorldJsonBehaviour, BallStaysInsideALoopOfEitherWinding)
{
    const char* loops[] = {
        R"({"loop": {"vertices": {"x": [-5, 5, 5, -5], "y": [0, 0, 10, 10]}}})",  // counter-clockwise
        R"({"loop": {"vertices": {"x": [-5, -5, 5, 5], "y": [0, 10, 10, 0]}}})",  // clockwise
        // A loop as the writer stores it: a closed chain with both ghosts.
        R"({"chain": {"vertices": {"x": [-5, 5, 5, -5, -5], "y": [0, 0, 10, 10, 0]},
            "hasPrevVertex": true, "prevVertex": {"x": -5, "y": 10},
            "hasNextVertex": true, "nextVertex": {"x": 5, "y": 0}}})",
    };
    for (const char* loop : loops) {
        SCOPED_TRACE(loop);
        // With the loop between y = 0 and y = 10, a start at 5 is inside it and one at 12 is above
        // the roof.
        for (float start : {5.0f, 12.0f}) {
            // Inside, the ball is thrown at the walls; above, it drops on the roof.
            std::string velocity = start < 10.0f ? R"({"x": 7, "y": -3})" : "0";
            std::string ball = R"({"type": 2, "awake": true, "bullet": true, "position": {"x": 1, "y": )" +
                               std::to_string(start) + R"(}, "linearVelocity": )" + velocity + R"(,
                               "fixture": [{"density": 1, "restitution": 0.5, "circle": {"radius": 0.5}}]})";
            std::vector<b2Body*> bodies;
            WorldPtr world = ReadWorld(Document(loop, ball), &bodies);
            ASSERT_TRUE(world);
            StepFor(world.get(), 4.0f);
            b2Vec2 p = bodies[1]->GetPosition();
            if (start < 10.0f) {
                // The ball's radius is 0.5, so its centre rests near 0.5 on the floor and 10.5 on
                // the roof; both bounds allow 0.1 of sinking in.
                EXPECT_GT(p.y, 0.4f) << "fell out through the floor";
                EXPECT_LT(std::fabs(p.x), 5.0f) << "left through a wall";
            } else {
                EXPECT_GT(p.y, 10.4f) << "fell into the loop from above";
            }
        }
    }
}

TEST(WorldJsonBehaviour, RopeHoldsAtItsMaximumLength)
{
    const char* document = R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [
        {"type": 0},
        {"type": 2, "awake": true, "position": {"x": 1, "y": 0}, "linearVelocity": {"x": 0, "y": -5},
         "fixture": [{"density": 1, "circle": {"radius": 0.25}}]}],
        "joint": [{"type": "rope", "bodyA": 0, "bodyB": 1, "anchorA": 0, "anchorB": 0, "maxLength": 3}]})";
    std::vector<b2Body*> bodies;
    WorldPtr world = ReadWorld(document, &bodies);
    ASSERT_TRUE(world);
    // Both start beyond reach, so the first step replaces them.
    float longest = 0.0f, shortest = 10.0f;
    for (int i = 0; i < 240; ++i) {
        world->Step(1.0f / 60.0f, 8, 3);
        // The anchor is the world origin, so the length of the position is the length of the rope.
        // It is sampled after each step because an overshoot could be gone by the end.
        float distance = bodies[1]->GetPosition().Length();
        longest = std::max(longest, distance);
        shortest = std::min(shortest, distance);
    }
    EXPECT_LT(longest, 3.02f);
    // The lower bound proves the rope was pulled taut; without it a ball that never reached the
    // limit would pass.
    EXPECT_GT(longest, 2.98f);
    // The ball starts 1 away from the anchor, well inside the limit. A joint that forced the
    // length to 3 would push it out.
    EXPECT_LT(shortest, 2.0f) << "a rope is slack when the bodies come closer";
}

TEST(WorldJsonBehaviour, SoftDistanceJointSpringsAtItsFrequency)
{
    // A 1 kg ball below a static anchor, no gravity, pulled 0.5 m past the
    // rest length and let go: it oscillates at the document's frequency.
    const char* document = R"({"autoClearForces": true, "body": [
        {"type": 0},
        {"type": 2, "awake": true, "allowSleep": false, "position": {"x": 0, "y": -2.5},
         "massData-mass": 1, "massData-I": 1,
         "fixture": [{"circle": {"radius": 0.25}}]}],
        "joint": [{"type": "distance", "bodyA": 0, "bodyB": 1, "anchorA": 0, "anchorB": 0, "length": 2,
                   "frequency": 1.5, "dampingRatio": 0}]})";
    std::vector<b2Body*> bodies;
    WorldPtr world = ReadWorld(document, &bodies);
    ASSERT_TRUE(world);
    // Times at which the ball passes the rest length going outward.
    std::vector<float> crossings;
    // Starts at 2.5 - 2 = 0.5, above zero, so the release itself is not taken for a crossing.
    float previous = bodies[1]->GetPosition().Length() - 2.0f;
    // 600 steps of 1/240 s cover 2.5 s, or 3.75 periods at 1.5 Hz. Outward crossings fall near
    // 0.5, 1.17 and 1.83 s, hence the demand for three. The short step keeps the solver's own
    // damping and frequency error small.
    for (int i = 1; i <= 600; ++i) {
        world->Step(1.0f / 240.0f, 8, 3);
        float stretch = bodies[1]->GetPosition().Length() - 2.0f;
        if (previous < 0.0f && stretch >= 0.0f)
            crossings.push_back(i / 240.0f);
        previous = stretch;
    }
    ASSERT_GE(crossings.size(), 3u);
    // Averages over whole periods: three crossings span two of them, so (1.83 - 0.5) / 2 is about
    // 0.667 s, or 1.5 Hz. The assertion above also keeps the divisor from being zero.
    float period = (crossings.back() - crossings.front()) / float(crossings.size() - 1);
    EXPECT_NEAR(1.0f / period, 1.5f, 0.05f);
}

TEST(WorldJsonBehaviour, RigidDistanceJointKeepsItsLength)
{
    const char* document = R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [
        {"type": 0},
        {"type": 2, "awake": true, "position": {"x": 2, "y": 0},
         "fixture": [{"density": 1, "circle": {"radius": 0.25}}]}],
        "joint": [{"type": "distance", "bodyA": 0, "bodyB": 1, "anchorA": 0, "anchorB": 0, "length": 2}]})";
    std::vector<b2Body*> bodies;
    WorldPtr world = ReadWorld(document, &bodies);
    ASSERT_TRUE(world);
    for (int i = 0; i < 120; ++i) {
        world->Step(1.0f / 60.0f, 8, 3);
        // Asserts instead of expecting, so a broken joint reports its first bad step and not 120
        // of them.
        ASSERT_NEAR(bodies[1]->GetPosition().Length(), 2.0f, 0.01f) << "step " << i;
    }
}

TEST(WorldJsonBehaviour, TwinsAreHiddenFromTheDocumentAndCountedOnce)
{
    std::string document = Document(kGrounds[2].fixture, kBoxAbove);
    Sorvex sorvex(true);
    ReadResult read = ReadCapturing(sorvex, document);
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    b2Body* ground = read.bodies[0];
    EXPECT_EQ(compat::CountFixturesWithoutTwins(ground), 1);
    // Fixtures leaves twins out, so this is the chain from the document, whichever of the two
    // heads the body's list.
    b2Fixture* chain = Fixtures(ground)[0];
    b2Fixture* twin = compat::GetTwin(chain);
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(compat::IsTwin(twin));
    // The twin stands for the same surface, so its material has to match or the two sides would
    // behave differently.
    EXPECT_EQ(twin->GetFriction(), chain->GetFriction());
    Json::Value written = ParseJson(sorvex.writeToString(world.get()));
    EXPECT_EQ(written["body"][1u]["fixture"].size(), 1u);

    // Removes the chain and its twin together, as the empty list shows. Neither pointer may be
    // used after this.
    compat::DestroyTwoSidedFixture(chain);
    EXPECT_EQ(ground->GetFixtureList(), nullptr);
}

} // namespace
