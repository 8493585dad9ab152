// How the continuous-collision scenes behave once they run.
#include "scenes/catalogue/continuous/bullet_test.h"
#include "scenes/catalogue/continuous/character_collision.h"
#include "scenes/catalogue/continuous/continuous_test.h"
#include "scenes/catalogue/continuous/dump_shell.h"
#include "scenes/catalogue/continuous/edge_test.h"
#include "scenes/catalogue/continuous/time_of_impact.h"
#include "tests/catalogue_continuous/continuous_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const float32 k_dt = 1.0f / 60.0f;

// ---- Bullet Test -------------------------------------------------------------

void ExpectFreshLaunch(const BulletTest& scene, float32 x)
{
    EXPECT_EQ(scene.m_shotX, x);
    EXPECT_EQ(scene.m_shot->GetPosition(), b2Vec2(x, 10.0f));
    EXPECT_EQ(scene.m_shot->GetAngle(), 0.0f);
    EXPECT_EQ(scene.m_shot->GetLinearVelocity(), b2Vec2(0.0f, -50.0f));
    EXPECT_EQ(scene.m_shot->GetAngularVelocity(), 0.0f);
    EXPECT_TRUE(scene.m_shot->IsAwake());
    EXPECT_EQ(scene.m_plank->GetPosition(), b2Vec2(0.0f, 4.0f));
    EXPECT_EQ(scene.m_plank->GetAngle(), 0.0f);
    EXPECT_EQ(scene.m_plank->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(scene.m_plank->GetAngularVelocity(), 0.0f);
    EXPECT_TRUE(AllZero(ReadCounters())) << "each shot counts its queries from 0";
}

TEST(BulletTestRelaunch, FirstAtStepSixtyThenEverySixtySteps)
{
    for (unsigned seed : {11u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        const float32 firstX = 2.0f * UnitFromRand(rand()) - 1.0f;
        const float32 secondX = 2.0f * UnitFromRand(rand()) - 1.0f;

        srand(seed);
        auto scene = BuildScene<BulletTest>("Bullet Test");
        ASSERT_TRUE(scene);
        Settings settings;
        for (int frame = 1; frame <= 120; ++frame) {
            RunFrame(scene.get(), settings);
            if (frame == 60) {
                SCOPED_TRACE("step 60");
                ExpectFreshLaunch(*scene, firstX);
            } else if (frame == 120) {
                SCOPED_TRACE("step 120");
                ExpectFreshLaunch(*scene, secondX);
            } else {
                ASSERT_EQ(scene->m_shotX, frame < 60 ? 0.20352793f : firstX) << "no relaunch at step " << frame;
            }
        }
        EXPECT_EQ(scene->m_stepCount, 120);
    }
}

TEST(BulletTestRelaunch, PausedBeforeTheFirstStepTheBulletJumpsEveryFrame)
{
    const unsigned seed = 99;
    srand(seed);
    std::vector<float32> xs;
    for (int i = 0; i < 3; ++i)
        xs.push_back(2.0f * UnitFromRand(rand()) - 1.0f);

    srand(seed);
    auto scene = BuildScene<BulletTest>("Bullet Test");
    ASSERT_TRUE(scene);
    Settings settings;
    settings.pause = 1;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(testing::Message() << "paused frame " << frame + 1);
        b2_toiCalls = 5; // left over from elsewhere
        RunFrame(scene.get(), settings);
        EXPECT_EQ(scene->m_stepCount, 0);
        ExpectFreshLaunch(*scene, xs[frame]);
    }
}

// The deepest overlap of a touching contact (negative inside).
float32 Separation(b2Contact* contact)
{
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    float32 deepest = b2_maxFloat;
    for (int32 i = 0; i < contact->GetManifold()->pointCount; ++i)
        deepest = std::min(deepest, manifold.separations[i]);
    return deepest;
}

// A touching contact of body, or null.
b2Contact* TouchingContact(b2Body* body)
{
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        if (edge->contact->IsTouching())
            return edge->contact;
    return nullptr;
}

// Fired at 50 m/s, the bullet crosses more than four plank thicknesses per
// step; continuous collision stops it on the plank's top face.
TEST(BulletTestShots, EveryShotStopsOnThePlankWithoutPiercingIt)
{
    srand(31);
    auto scene = BuildScene<BulletTest>("Bullet Test");
    ASSERT_TRUE(scene);
    Settings settings;
    int shotsChecked = 0;
    bool touched = false;
    for (int frame = 1; frame <= 600; ++frame) {
        RunFrame(scene.get(), settings);
        if (frame % 60 == 0) {
            EXPECT_TRUE(touched) << "shot ending at step " << frame << " never hit anything";
            touched = false;
            continue;
        }
        b2Contact* contact = touched ? nullptr : TouchingContact(scene->m_shot);
        if (contact == nullptr)
            continue;
        touched = true;
        ++shotsChecked;
        SCOPED_TRACE(testing::Message() << "first touch at step " << frame);
        b2Body* other = contact->GetFixtureA()->GetBody() == scene->m_shot ? contact->GetFixtureB()->GetBody()
                                                                            : contact->GetFixtureA()->GetBody();
        EXPECT_EQ(other, scene->m_plank) << "the bullet went through the plank";
        EXPECT_GT(Separation(contact), -0.02f) << "the bullet sank into the plank";
    }
    EXPECT_EQ(shotsChecked, 10);
}

// ---- Continuous Test ---------------------------------------------------------

class ContinuousTestDrop : public testing::TestWithParam<unsigned>
{
};

// Falling at 100 m/s the plank crosses its own thickness eight times in a
// step; wherever it comes down over the ground, it never sinks through it.
TEST_P(ContinuousTestDrop, ThePlankNeverSinksIntoTheGround)
{
    srand(GetParam());
    auto scene = BuildScene<ContinuousTest>("Continuous Test");
    ASSERT_TRUE(scene);
    Settings settings;
    float32 lowest = b2_maxFloat;
    for (int frame = 1; frame <= 120; ++frame) {
        RunFrame(scene.get(), settings);
        b2AABB box = scene->m_plank->GetFixtureList()->GetAABB(0);
        if (box.lowerBound.x > -10.0f && box.upperBound.x < 10.0f)
            lowest = std::min(lowest, box.lowerBound.y);
    }
    EXPECT_LT(lowest, 3.0f) << "the plank came down over the ground";
    EXPECT_GT(lowest, -0.01f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ContinuousTestDrop, testing::Values(1u, 2u, 3u, 4u, 5u, 7u, 8u));

TEST(ContinuousTestCounters, CarryOnFromWhereTheBulletTestLeftThem)
{
    auto bullets = BuildScene<BulletTest>("Bullet Test");
    ASSERT_TRUE(bullets);
    Settings settings;
    RunFrames(bullets.get(), settings, 30);
    bullets.reset();
    const Counters left = ReadCounters();
    ASSERT_GT(left.gjkCalls, 0);
    ASSERT_GT(left.toiCalls, 0);

    auto scene = BuildScene<ContinuousTest>("Continuous Test");
    ASSERT_TRUE(scene);
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Continuous Test");
    // High above the ground, the first step queries nothing.
    EXPECT_NE(log.FindScreenText("gjk calls = " + std::to_string(left.gjkCalls) + ","), nullptr);
    EXPECT_NE(log.FindScreenText("toi calls = " + std::to_string(left.toiCalls) + ","), nullptr);

    // Later frames keep adding to the same counts.
    RunFrames(scene.get(), settings, 30);
    EXPECT_GT(b2_toiCalls, left.toiCalls);
}

// ---- Time of Impact ----------------------------------------------------------

// The box corners (±hx, ±hy) turned by angle about centre, sorted.
std::vector<b2Vec2> Corners(float32 hx, float32 hy, b2Vec2 centre, float32 angle)
{
    b2Rot q(angle);
    std::vector<b2Vec2> corners;
    for (float32 sx : {-1.0f, 1.0f})
        for (float32 sy : {-1.0f, 1.0f})
            corners.push_back(centre + b2Mul(q, b2Vec2(sx * hx, sy * hy)));
    return corners;
}

void ExpectOutline(const DrawCall& call, const b2Color& color, const std::vector<b2Vec2>& corners)
{
    EXPECT_EQ(call.kind, DrawKind::Polygon) << "an outline";
    EXPECT_FLOAT_EQ(call.color.r, color.r);
    EXPECT_FLOAT_EQ(call.color.g, color.g);
    EXPECT_FLOAT_EQ(call.color.b, color.b);
    ASSERT_EQ(call.points.size(), 4u);
    for (const b2Vec2& corner : corners) {
        float32 nearest = b2_maxFloat;
        for (const b2Vec2& p : call.points)
            nearest = std::min(nearest, b2Distance(p, corner));
        EXPECT_LT(nearest, 2e-3f) << "corner (" << corner.x << ", " << corner.y << ")";
    }
}

// Where the small box is at fraction beta of its sweep.
std::vector<b2Vec2> SmallBoxAt(float32 beta)
{
    const b2Vec2 c0(53.474274f, -50.252514f), c1(54.595478f, -51.083473f);
    const float32 a0 = 513.36676f, a1 = 513.6278f;
    return Corners(2.5f, 2.5f, c0 + beta * (c1 - c0), a0 + beta * (a1 - a0));
}

TEST(TimeOfImpactDrawing, BigBoxAndTheSmallBoxAtStartImpactAndEndEveryFrame)
{
    auto scene = BuildScene<TimeOfImpact>("Time of Impact");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    std::string firstToi;
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        DrawLog log;
        RunFrame(scene.get(), settings, &log, "Time of Impact");
        std::vector<std::string> lines = LinesBelowTitle(log, "Time of Impact");
        ASSERT_FALSE(lines.empty());
        if (frame == 1)
            firstToi = lines[0];
        EXPECT_EQ(lines[0], firstToi) << "the same query gives the same time";
        float t = -1.0f;
        ASSERT_EQ(sscanf(lines[0].c_str(), "toi = %g", &t), 1);

        std::vector<const DrawCall*> outlines;
        for (const DrawCall& call : log.calls)
            if (call.kind == DrawKind::Polygon)
                outlines.push_back(&call);
        ASSERT_EQ(outlines.size(), 4u);
        ExpectOutline(*outlines[0], b2Color(0.9f, 0.9f, 0.9f), Corners(25.0f, 5.0f, b2Vec2(24.0f, -60.0f), 2.95f));
        ExpectOutline(*outlines[1], b2Color(0.5f, 0.9f, 0.5f), SmallBoxAt(0.0f));
        ExpectOutline(*outlines[2], b2Color(0.5f, 0.7f, 0.9f), SmallBoxAt(t));
        ExpectOutline(*outlines[3], b2Color(0.9f, 0.5f, 0.5f), SmallBoxAt(1.0f));
    }
}

// ---- Edge Test ---------------------------------------------------------------

struct EdgeBodies
{
    b2Body* circle;
    b2Body* box;
};

EdgeBodies EdgeTestBodies(EdgeTest& scene)
{
    std::vector<b2Body*> bodies = DynamicBodies(scene.m_world);
    EXPECT_EQ(bodies.size(), 2u);
    return {bodies.at(0), bodies.at(1)};
}

TEST(EdgeTestRest, CircleAndBoxSettleOnTheMiddleEdgesWhereTheyFell)
{
    auto scene = BuildScene<EdgeTest>("Edge Test");
    ASSERT_TRUE(scene);
    EdgeBodies bodies = EdgeTestBodies(*scene);
    Settings settings;
    RunFrames(scene.get(), settings, 180);

    // At their start x, resting on the edges: half their height plus the
    // polygon skins of the edge (and the box), less the solver's slop.
    EXPECT_NEAR(bodies.circle->GetPosition().x, -0.5f, 1e-3f);
    EXPECT_NEAR(bodies.circle->GetPosition().y, 0.5f + b2_polygonRadius - b2_linearSlop, 1e-3f);
    EXPECT_NEAR(bodies.box->GetPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(bodies.box->GetPosition().y, 0.5f + 2.0f * b2_polygonRadius - b2_linearSlop, 1e-3f);
    EXPECT_NEAR(bodies.box->GetAngle(), 0.0f, 1e-3f);
    for (b2Body* body : {bodies.circle, bodies.box}) {
        EXPECT_LT(body->GetLinearVelocity().Length(), 1e-3f);
        EXPECT_TRUE(body->IsAwake()) << "these bodies never sleep";
    }
}

// Sets the x velocity of body before every step, as a hand pushing it, and
// records how it moves.
struct Push
{
    float32 minProgress = b2_maxFloat; // smallest x step as a share of speed * dt
    float32 maxRise = 0.0f;            // largest y above the start
    float32 maxDrop = 0.0f;            // largest y below the start
    float32 maxUpwardSpeed = 0.0f;
};

Push PushAlong(Test* scene, b2Body* body, float32 speed, int steps)
{
    Settings settings;
    Push push;
    const float32 y0 = body->GetPosition().y;
    for (int i = 0; i < steps; ++i) {
        b2Vec2 v = body->GetLinearVelocity();
        v.x = speed;
        body->SetLinearVelocity(v);
        const float32 x = body->GetPosition().x;
        RunFrame(scene, settings);
        push.minProgress = std::min(push.minProgress, (body->GetPosition().x - x) / (speed * k_dt));
        push.maxRise = std::max(push.maxRise, body->GetPosition().y - y0);
        push.maxDrop = std::max(push.maxDrop, y0 - body->GetPosition().y);
        push.maxUpwardSpeed = std::max(push.maxUpwardSpeed, body->GetLinearVelocity().y);
    }
    return push;
}

struct EdgePushCase
{
    const char* name;
    bool box;      // the box, else the circle
    float32 fromX; // where the body is put to rest first
    float32 speed;
};

void PrintTo(const EdgePushCase& c, std::ostream* os)
{
    *os << c.name;
}

class EdgeTestPush : public testing::TestWithParam<EdgePushCase>
{
};

// Across the joint at (0, 0), in either direction, the body keeps its
// height and its pace: nothing catches on the end of an edge.
TEST_P(EdgeTestPush, AcrossTheMiddleJointNothingCatches)
{
    const EdgePushCase& c = GetParam();
    auto scene = BuildScene<EdgeTest>("Edge Test");
    ASSERT_TRUE(scene);
    EdgeBodies bodies = EdgeTestBodies(*scene);
    b2Body* pushed = c.box ? bodies.box : bodies.circle;
    b2Body* other = c.box ? bodies.circle : bodies.box;
    other->SetTransform(b2Vec2(c.box ? -3.0f : 3.0f, 0.6f), 0.0f); // out of the way
    pushed->SetTransform(b2Vec2(c.fromX, 0.6f), 0.0f);
    Settings settings;
    RunFrames(scene.get(), settings, 60);

    const int steps = 45; // 2.25 units at 3 m/s, well past the joint
    Push push = PushAlong(scene.get(), pushed, c.speed, steps);
    EXPECT_GT(push.minProgress, 0.85f) << "the body was held back";
    EXPECT_LT(push.maxRise, 0.005f) << "the body was lifted";
    EXPECT_LT(push.maxDrop, 0.005f) << "the body sank";
    EXPECT_LT(push.maxUpwardSpeed, 0.05f);
    const float32 x = pushed->GetPosition().x;
    EXPECT_TRUE(c.speed > 0.0f ? x > 0.5f : x < -0.5f) << "the body crossed the joint (x = " << x << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeTestPush,
                         testing::Values(EdgePushCase{"BoxToTheLeft", true, 1.0f, -3.0f},
                                         EdgePushCase{"BoxToTheRight", true, -1.0f, 3.0f},
                                         EdgePushCase{"CircleToTheLeft", false, 1.0f, -3.0f},
                                         EdgePushCase{"CircleToTheRight", false, -1.0f, 3.0f}),
                         [](const testing::TestParamInfo<EdgePushCase>& info) { return info.param.name; });

// The ground is solid from below as well: a body thrown up at it bounces
// back down, and never gets through to the top.
const b2Vec2 kEdgeGround[7] = {b2Vec2(-10.0f, 0.0f), b2Vec2(-7.0f, -2.0f), b2Vec2(-4.0f, 0.0f), b2Vec2(0.0f, 0.0f),
                               b2Vec2(4.0f, 0.0f),   b2Vec2(7.0f, 2.0f),   b2Vec2(10.0f, 0.0f)};

float32 EdgeGroundHeight(float32 x)
{
    for (int i = 0; i < 6; ++i) {
        const b2Vec2 a = kEdgeGround[i], b = kEdgeGround[i + 1];
        if (x <= b.x)
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return kEdgeGround[6].y;
}

struct FromBelowCase
{
    const char* name;
    bool box;
    float32 x;
};

void PrintTo(const FromBelowCase& c, std::ostream* os)
{
    *os << c.name;
}

class EdgeTestFromBelow : public testing::TestWithParam<FromBelowCase>
{
};

TEST_P(EdgeTestFromBelow, ABodyThrownUpAtTheGroundStaysUnderIt)
{
    const FromBelowCase& c = GetParam();
    auto scene = BuildScene<EdgeTest>("Edge Test");
    ASSERT_TRUE(scene);
    EdgeBodies bodies = EdgeTestBodies(*scene);
    b2Body* thrown = c.box ? bodies.box : bodies.circle;
    b2Body* other = c.box ? bodies.circle : bodies.box;
    other->SetTransform(b2Vec2(c.x > 0.0f ? -8.5f : 8.5f, 3.0f), 0.0f); // out of the way
    thrown->SetTransform(b2Vec2(c.x, EdgeGroundHeight(c.x) - 3.0f), 0.0f);
    thrown->SetLinearVelocity(b2Vec2(0.0f, 15.0f));
    Settings settings;
    float32 closest = b2_maxFloat;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame(scene.get(), settings);
        const b2Vec2 p = thrown->GetPosition();
        const float32 below = EdgeGroundHeight(p.x) - p.y;
        ASSERT_GT(below, 0.0f) << "frame " << frame << ": through the ground at (" << p.x << ", " << p.y << ")";
        closest = std::min(closest, below);
    }
    EXPECT_LT(closest, 0.75f) << "it reached the ground";
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeTestFromBelow,
                         testing::Values(FromBelowCase{"CircleUnderTheValley", false, -7.0f},
                                         FromBelowCase{"CircleUnderTheJoint", false, 0.0f},
                                         FromBelowCase{"CircleUnderTheHill", false, 6.0f},
                                         FromBelowCase{"BoxUnderTheSlope", true, -5.5f},
                                         FromBelowCase{"BoxUnderTheFlat", true, 2.0f},
                                         FromBelowCase{"BoxUnderTheLastEdge", true, 8.5f}),
                         [](const testing::TestParamInfo<FromBelowCase>& info) { return info.param.name; });

// ---- Character Collision -----------------------------------------------------

TEST(CharacterCollisionRunner, IsSetRollingLeftAtFiveMetresPerSecondEveryFrame)
{
    auto scene = BuildScene<CharacterCollision>("Character Collision");
    ASSERT_TRUE(scene);
    b2Body* runner = scene->m_runner;

    // Paused, the world does not move it: the velocity shows what the
    // scene set, with the vertical part kept.
    Settings paused;
    paused.pause = 1;
    runner->SetLinearVelocity(b2Vec2(3.0f, 2.0f));
    RunFrame(scene.get(), paused);
    EXPECT_EQ(runner->GetLinearVelocity(), b2Vec2(-5.0f, 2.0f));

    // Running, it moves left by about 5 m/s x 1/60 s every frame, rolling
    // along the top of the edge loop it lands on (landing costs it a little).
    Settings settings;
    for (int frame = 1; frame <= 60; ++frame) {
        const float32 x = runner->GetPosition().x;
        RunFrame(scene.get(), settings);
        const float32 dx = runner->GetPosition().x - x;
        ASSERT_LT(dx, -0.8f * 5.0f * k_dt) << "frame " << frame;
        ASSERT_GT(dx, -1.01f * 5.0f * k_dt) << "frame " << frame;
    }
    EXPECT_GT(runner->GetPosition().y, 6.0f) << "on top of the edge loop";
    EXPECT_GT(runner->GetAngularVelocity(), 0.5f * 5.0f / 0.25f) << "rolling to the left";
}

// The velocity is set before the world step: the very first step already
// carries the runner, which starts in the air, left at 5 m/s.
TEST(CharacterCollisionRunner, TheFirstStepAlreadyCarriesItLeft)
{
    auto scene = BuildScene<CharacterCollision>("Character Collision");
    ASSERT_TRUE(scene);
    b2Body* runner = scene->m_runner;
    Settings settings;
    const float32 x = runner->GetPosition().x;
    RunFrame(scene.get(), settings);
    EXPECT_NEAR(runner->GetPosition().x - x, -5.0f * k_dt, 1e-5f);
}

// The characters in creation order: a square, a small square, a hexagon and
// a circle.
std::vector<b2Body*> Characters(CharacterCollision& scene)
{
    std::vector<b2Body*> bodies = DynamicBodies(scene.m_world);
    EXPECT_EQ(bodies.size(), 5u);
    bodies.resize(4);
    return bodies;
}

// Puts one character at a place with the others and the runner far away.
b2Body* PlaceCharacter(CharacterCollision& scene, int index, const b2Vec2& place)
{
    std::vector<b2Body*> characters = Characters(scene);
    for (size_t i = 0; i < characters.size(); ++i)
        characters[i]->SetTransform(b2Vec2(-15.0f + 2.0f * i, 30.0f), 0.0f);
    scene.m_runner->SetTransform(b2Vec2(15.0f, 40.0f), 0.0f);
    b2Body* body = characters.at(index);
    body->SetTransform(place, 0.0f);
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    return body;
}

const float32 k_chainTop = 7.5f * std::sqrt(2.0f); // the chain's flat top, (7, 8)-(8, 7) turned by 45 degrees

// Rest heights below are the surface, plus half the character's height,
// plus the skins of both shapes (0.01 each), less the solver's slop (0.005).
const float32 k_hexagonHalfHeight = 0.25f * std::sqrt(3.0f);

struct RestCase
{
    const char* name;
    int character;
    b2Vec2 place;
    float32 restY; // where the character's centre comes to rest
};

void PrintTo(const RestCase& c, std::ostream* os)
{
    *os << c.name;
}

class CharacterRest : public testing::TestWithParam<RestCase>
{
};

// The loops and the chain hold a character from either side.
TEST_P(CharacterRest, LoopsAndChainHoldFromInsideAndOutside)
{
    const RestCase& c = GetParam();
    auto scene = BuildScene<CharacterCollision>("Character Collision");
    ASSERT_TRUE(scene);
    b2Body* body = PlaceCharacter(*scene, c.character, c.place);
    Settings settings;
    RunFrames(scene.get(), settings, 90);
    EXPECT_NEAR(body->GetPosition().y, c.restY, 0.01f);
    EXPECT_NEAR(body->GetPosition().x, c.place.x, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Places, CharacterRest,
    testing::Values(RestCase{"SmallSquareInsideTheSquareLoop", 1, b2Vec2(0.0f, 3.5f), 3.0f + 0.25f + 0.015f},
                    RestCase{"SmallSquareOnTheSquareLoop", 1, b2Vec2(0.0f, 5.5f), 5.0f + 0.25f + 0.015f},
                    RestCase{"SquareInsideTheEdgeLoop", 0, b2Vec2(-9.0f, 4.6f), 4.0f + 0.5f + 0.015f},
                    RestCase{"SquareOnTheEdgeLoop", 0, b2Vec2(-9.0f, 6.6f), 6.0f + 0.5f + 0.015f},
                    RestCase{"CircleInsideTheEdgeLoop", 3, b2Vec2(-11.0f, 4.6f), 4.0f + 0.5f + 0.005f},
                    RestCase{"SmallSquareOnTheChain", 1, b2Vec2(0.0f, k_chainTop + 0.4f), k_chainTop + 0.265f}),
    [](const testing::TestParamInfo<RestCase>& info) { return info.param.name; });

TEST(CharacterChain, ThrownUpAgainstItsUndersideACharacterStaysBelow)
{
    auto scene = BuildScene<CharacterCollision>("Character Collision");
    ASSERT_TRUE(scene);
    b2Body* body = PlaceCharacter(*scene, 1, b2Vec2(0.0f, k_chainTop - 1.0f));
    body->SetLinearVelocity(b2Vec2(0.0f, 12.0f));
    Settings settings;
    float32 highest = body->GetPosition().y;
    for (int frame = 0; frame < 40; ++frame) {
        RunFrame(scene.get(), settings);
        highest = std::max(highest, body->GetPosition().y);
    }
    EXPECT_LT(highest, k_chainTop - 0.25f) << "the character went through the chain";
    EXPECT_GT(highest, k_chainTop - 0.3f) << "the character reached the chain";
    EXPECT_LT(body->GetPosition().y, k_chainTop - 1.0f) << "and fell back";
}

struct SlideCase
{
    const char* name;
    int character;
    b2Vec2 place;  // just right of a vertex between two collinear loop edges
    float32 restY; // the height it rests and slides at
};

void PrintTo(const SlideCase& c, std::ostream* os)
{
    *os << c.name;
}

class CharacterSlide : public testing::TestWithParam<SlideCase>
{
};

// Pushed across a vertex of the edge loop, on its top or along its floor
// inside, a character keeps its height and its pace.
TEST_P(CharacterSlide, AcrossALoopVertexInsideAndOutWithoutABump)
{
    const SlideCase& c = GetParam();
    auto scene = BuildScene<CharacterCollision>("Character Collision");
    ASSERT_TRUE(scene);
    b2Body* body = PlaceCharacter(*scene, c.character, c.place);
    Settings settings;
    RunFrames(scene.get(), settings, 45);
    ASSERT_NEAR(body->GetPosition().y, c.restY, 0.01f) << "the character did not settle where it was put";

    Push push = PushAlong(scene.get(), body, -2.0f, 45); // 1.5 units, well past the vertex at x = -10
    EXPECT_GT(push.minProgress, 0.85f) << "the character was held back";
    EXPECT_LT(push.maxRise, 0.005f) << "the character was lifted";
    EXPECT_LT(push.maxDrop, 0.005f) << "the character sank";
    EXPECT_LT(push.maxUpwardSpeed, 0.05f);
    EXPECT_LT(body->GetPosition().x, -10.3f) << "the character crossed the vertex";
}

INSTANTIATE_TEST_SUITE_P(Vertices, CharacterSlide,
                         testing::Values(SlideCase{"SquareOnTop", 0, b2Vec2(-9.2f, 6.6f), 6.0f + 0.5f + 0.015f},
                                         SlideCase{"SquareInside", 0, b2Vec2(-9.2f, 4.6f), 4.0f + 0.5f + 0.015f},
                                         SlideCase{"HexagonOnTop", 2, b2Vec2(-9.2f, 6.55f), 6.0f + k_hexagonHalfHeight + 0.015f},
                                         SlideCase{"HexagonInside", 2, b2Vec2(-9.2f, 4.55f), 4.0f + k_hexagonHalfHeight + 0.015f},
                                         SlideCase{"SmallSquareInside", 1, b2Vec2(-9.4f, 4.4f), 4.0f + 0.25f + 0.015f}),
                         [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

// ---- Dump Shell --------------------------------------------------------------

struct Arm
{
    b2Body* outer;
    b2Body* inner;
    b2PrismaticJoint* slider;
    b2RevoluteJoint* hinge;
};

Arm ArmOf(DumpShell& scene)
{
    std::vector<b2Body*> bodies = DynamicBodies(scene.m_world);
    EXPECT_EQ(bodies.size(), 2u);
    b2Joint* hinge = scene.m_world->GetJointList();
    return {bodies.at(0), bodies.at(1), static_cast<b2PrismaticJoint*>(hinge->GetNext()),
            static_cast<b2RevoluteJoint*>(hinge)};
}

TEST(DumpShellStill, NothingMovesUntilDisturbed)
{
    auto scene = BuildScene<DumpShell>("Dump Shell");
    ASSERT_TRUE(scene);
    Arm arm = ArmOf(*scene);
    Settings settings;
    RunFrames(scene.get(), settings, 240);
    // Still to within the rounding of the joint solver.
    EXPECT_NEAR(b2Distance(arm.outer->GetPosition(), b2Vec2(13.043478f, 2.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(b2Distance(arm.inner->GetPosition(), b2Vec2(0.84782606f, 2.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(arm.outer->GetAngle(), 0.0f, 1e-6f);
    EXPECT_NEAR(arm.inner->GetAngle(), 0.0f, 1e-6f);
}

// Both arm parts stay inside the closed box, allowing for the skins.
void ExpectInsideTheBox(b2Body* body)
{
    const b2AABB box = body->GetFixtureList()->GetAABB(0);
    EXPECT_GT(box.lowerBound.x, -0.03f);
    EXPECT_GT(box.lowerBound.y, -0.03f);
    EXPECT_LT(box.upperBound.x, 44.52174f + 0.03f);
    EXPECT_LT(box.upperBound.y, 16.695652f + 0.03f);
}

struct DragCase
{
    const char* name;
    b2Vec2 target;      // where the mouse drags the end of the outer part
    float32 minSlide;   // bounds of the slider's translation at the end
    float32 maxSlide;
    float32 minTurn;    // bounds of the inner part's angle at the end
    float32 maxTurn;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

class DumpShellDrag : public testing::TestWithParam<DragCase>
{
};

TEST_P(DumpShellDrag, TheArmSlidesWithinItsLimitsAndTurnsAboutTheHinge)
{
    const DragCase& c = GetParam();
    auto scene = BuildScene<DumpShell>("Dump Shell");
    ASSERT_TRUE(scene);
    Arm arm = ArmOf(*scene);
    const b2Vec2 grip(13.0f, 2.5f);
    scene->MouseDown(grip);
    ASSERT_NE(scene->m_mouseJoint, nullptr);
    ASSERT_EQ(scene->m_mouseJoint->GetBodyB(), arm.outer);

    Settings settings;
    float32 lowest = 0.0f, highest = 0.0f;
    for (int frame = 1; frame <= 240; ++frame) {
        float32 s = b2Min(1.0f, frame / 120.0f);
        scene->MouseMove(grip + s * (c.target - grip));
        RunFrame(scene.get(), settings);
        lowest = std::min(lowest, arm.slider->GetJointTranslation());
        highest = std::max(highest, arm.slider->GetJointTranslation());
        ASSERT_LT(b2Distance(arm.hinge->GetAnchorA(), arm.hinge->GetAnchorB()), 0.02f) << "frame " << frame;
    }
    scene->MouseUp(c.target);
    EXPECT_GT(lowest, -20.02f) << "the arm slid out past its limit";
    EXPECT_LT(highest, 0.02f) << "the arm slid in past its limit";
    EXPECT_GE(arm.slider->GetJointTranslation(), c.minSlide);
    EXPECT_LE(arm.slider->GetJointTranslation(), c.maxSlide);
    EXPECT_GE(arm.inner->GetAngle(), c.minTurn);
    EXPECT_LE(arm.inner->GetAngle(), c.maxTurn);
    EXPECT_NEAR(arm.hinge->GetAnchorB().x, 0.84782606f, 1e-5f) << "the hinge is fixed in the box";
    ExpectInsideTheBox(arm.outer);
    ExpectInsideTheBox(arm.inner);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DumpShellDrag,
    testing::Values(DragCase{"OutAlongTheArm", b2Vec2(40.0f, 2.5f), -20.02f, -19.5f, -0.05f, 0.05f},
                    DragCase{"InAlongTheArm", b2Vec2(4.0f, 2.5f), -0.02f, 0.02f, -0.05f, 0.05f},
                    DragCase{"UpToTheLid", b2Vec2(8.0f, 15.0f), -20.02f, 0.02f, 0.6f, 1.6f}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

} // namespace
