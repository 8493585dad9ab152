// "Breakable": when the body splits, and how its halves move afterwards.
#include "scenes/catalogue/structures/breakable.h"
#include "tests/catalogue_structures/structure_probe.h"

#include <cmath>

namespace {

// Sits between the world and the scene as contact listener: passes every
// callback on and remembers the largest normal impulse the solver reported
// since the last Reset.
class ImpulseRecorder : public b2ContactListener
{
public:
    explicit ImpulseRecorder(b2ContactListener* scene) : m_scene(scene) {}

    void BeginContact(b2Contact* contact) override { m_scene->BeginContact(contact); }
    void EndContact(b2Contact* contact) override { m_scene->EndContact(contact); }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        m_scene->PreSolve(contact, oldManifold);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override
    {
        for (int32 i = 0; i < contact->GetManifold()->pointCount; ++i)
            m_maxImpulse = std::max(m_maxImpulse, impulse->normalImpulses[i]);
        m_scene->PostSolve(contact, impulse);
    }

    void Reset() { m_maxImpulse = 0.0f; }
    float32 MaxImpulse() const { return m_maxImpulse; }

private:
    b2ContactListener* m_scene;
    float32 m_maxImpulse = 0.0f;
};

// Runs frames until one whose steps saw an impulse above 40; returns its
// number (0-based) or -1 after `limit` frames. Before that frame the body
// must stay whole and unarmed.
int RunUntilHardImpact(Breakable& scene, ImpulseRecorder& recorder, Settings& settings, int limit)
{
    for (int frame = 0; frame < limit; ++frame) {
        recorder.Reset();
        RunFrame(&scene, settings);
        if (recorder.MaxImpulse() > 40.0f)
            return frame;
        EXPECT_FALSE(scene.m_breakPending) << "armed by an impulse of " << recorder.MaxImpulse();
        EXPECT_FALSE(scene.m_isBroken);
        EXPECT_EQ(scene.m_world->GetBodyCount(), 3) << "frame " << frame;
    }
    return -1;
}

b2Body* OtherHalf(const Breakable& scene)
{
    return scene.m_rightFixture ? scene.m_rightFixture->GetBody() : nullptr;
}

TEST(BreakableFall, SplitsOnceOnTheFrameAfterTheFirstImpulseAboveForty)
{
    auto scene = BuildScene<Breakable>("Breakable");
    ASSERT_TRUE(scene);
    ImpulseRecorder recorder(scene.get());
    scene->m_world->SetContactListener(&recorder);
    Settings settings;

    int impact = RunUntilHardImpact(*scene, recorder, settings, 300);
    ASSERT_GE(impact, 0) << "the body never struck the floor hard";
    EXPECT_LT(scene->m_brittleBody->GetPosition().y, 2.0f) << "it struck the floor";
    // Armed in that frame's world step, split only in the next frame.
    EXPECT_TRUE(scene->m_breakPending);
    EXPECT_FALSE(scene->m_isBroken);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 3);

    b2Body* whole = scene->m_brittleBody;
    RunFrame(scene.get(), settings);
    EXPECT_TRUE(scene->m_isBroken);
    EXPECT_FALSE(scene->m_breakPending);
    ASSERT_EQ(scene->m_world->GetBodyCount(), 4);
    EXPECT_EQ(CountFixtures(scene->m_world), 3) << "the floor and one half on each body";

    // The left half stays on the original body; the right half is the new one.
    EXPECT_EQ(scene->m_brittleBody, whole);
    EXPECT_EQ(scene->m_leftFixture->GetBody(), whole);
    b2Body* right = OtherHalf(*scene);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(right, whole);
    EXPECT_EQ(right, scene->m_world->GetBodyList()) << "the newest body";
    for (b2Body* half : {whole, right}) {
        b2Fixture* fixture = OnlyFixture(half);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
        EXPECT_EQ(half->GetType(), b2_dynamicBody);
        EXPECT_FLOAT_EQ(half->GetMass(), 1.0f);
    }
    EXPECT_EQ(OnlyFixture(whole), scene->m_leftFixture);
    ExpectBox(scene->m_leftFixture, 0.5f, 0.5f, b2Vec2(-0.5f, 0.0f));
    ExpectBox(scene->m_rightFixture, 0.5f, 0.5f, b2Vec2(0.5f, 0.0f));

    // Later hard impacts, here a bomb onto the halves, split nothing more.
    RunFrames(scene.get(), settings, 120);
    scene->LaunchBomb(b2Vec2(0.0f, 8.0f), b2Vec2(0.0f, -80.0f));
    float32 hardest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        recorder.Reset();
        RunFrame(scene.get(), settings);
        hardest = std::max(hardest, recorder.MaxImpulse());
    }
    EXPECT_GT(hardest, 40.0f) << "the bomb did strike";
    EXPECT_EQ(scene->m_world->GetBodyCount(), 5) << "the two halves, the bomb and the grounds";
    EXPECT_EQ(CountFixtures(scene->m_world), 4);
    EXPECT_FALSE(scene->m_breakPending);
}

// The halves move on as the parts of the unbroken body would have moved just
// before the impact: same spin, and at every point of each half the velocity
// v + w x (p - c) of the whole body's motion about its centre c. The body is
// thrown as a user might throw it, with or without spin.
struct ThrowCase
{
    const char* name;
    b2Vec2 velocity;
    float32 angularVelocity;
};

const ThrowCase kThrows[] = {
    {"Dropped", b2Vec2(0.0f, 0.0f), 0.0f},
    {"SpunAnticlockwise", b2Vec2(0.0f, 0.0f), 0.5f},
    {"ThrownRightSpinningClockwise", b2Vec2(4.0f, 2.0f), -2.0f},
};

void PrintTo(const ThrowCase& c, std::ostream* os)
{
    *os << c.name;
}

class BreakableHalves : public testing::TestWithParam<ThrowCase>
{
};

TEST_P(BreakableHalves, KeepTheRigidVelocityFieldFromBeforeTheImpact)
{
    const ThrowCase& c = GetParam();
    auto scene = BuildScene<Breakable>("Breakable");
    ASSERT_TRUE(scene);
    ImpulseRecorder recorder(scene.get());
    scene->m_world->SetContactListener(&recorder);
    Settings settings;

    b2Body* body = scene->m_brittleBody;
    body->SetLinearVelocity(c.velocity);
    body->SetAngularVelocity(c.angularVelocity);
    b2Vec2 v(0.0f, 0.0f);
    float32 w = 0.0f;
    int impact = -1;
    for (int frame = 0; frame < 300 && impact < 0; ++frame) {
        v = body->GetLinearVelocity();
        w = body->GetAngularVelocity();
        recorder.Reset();
        RunFrame(scene.get(), settings);
        if (recorder.MaxImpulse() > 40.0f)
            impact = frame;
    }
    ASSERT_GE(impact, 0);
    EXPECT_FLOAT_EQ(w, c.angularVelocity) << "nothing slows the spin in the air";
    const b2Vec2 centre = body->GetWorldCenter();
    const b2Vec2 vAfterImpact = body->GetLinearVelocity();
    EXPECT_GT((v - vAfterImpact).Length(), 5.0f) << "the collision response changed the velocity";
    EXPECT_LT(v.y, -20.0f) << "falling fast before the impact";

    // Split without stepping the world, so the halves show their new velocities.
    settings.pause = 1;
    RunFrame(scene.get(), settings);
    ASSERT_TRUE(scene->m_isBroken);
    b2Body* right = OtherHalf(*scene);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(right, body);

    EXPECT_EQ(right->GetPosition(), body->GetPosition());
    EXPECT_EQ(right->GetAngle(), body->GetAngle());
    for (b2Body* half : {body, right}) {
        SCOPED_TRACE(half == body ? "left half" : "right half");
        EXPECT_FLOAT_EQ(half->GetAngularVelocity(), w);
        const b2PolygonShape* square = static_cast<const b2PolygonShape*>(OnlyFixture(half)->GetShape());
        for (int32 i = 0; i < square->m_count; ++i) {
            const b2Vec2 p = half->GetWorldPoint(square->m_vertices[i]);
            const b2Vec2 expected = v + b2Cross(w, p - centre);
            ExpectNear(half->GetLinearVelocityFromWorldPoint(p), expected, 1e-3f, "velocity at a corner");
        }
    }
    // The centres of the halves lie on either side of the old centre.
    EXPECT_NEAR(b2Distance(body->GetWorldCenter(), centre), 0.5f, 1e-4f);
    EXPECT_NEAR(b2Distance(right->GetWorldCenter(), centre), 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Throws, BreakableHalves, testing::ValuesIn(kThrows),
                         [](const testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

// Any contact counts: a bomb striking the floor far away splits the body
// while it is still falling, far above everything.
TEST(BreakableFall, ABombOnTheFloorSplitsTheBodyInMidAir)
{
    auto scene = BuildScene<Breakable>("Breakable");
    ASSERT_TRUE(scene);
    Settings settings;
    scene->LaunchBomb(b2Vec2(-20.0f, 1.0f), b2Vec2(0.0f, -60.0f));
    int frames = 0;
    while (!scene->m_isBroken && frames < 20) {
        RunFrame(scene.get(), settings);
        ++frames;
    }
    ASSERT_TRUE(scene->m_isBroken);
    EXPECT_LE(frames, 3);
    EXPECT_GT(scene->m_brittleBody->GetPosition().y, 35.0f);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 5) << "grounds, bomb and two halves";
}

// Poses that put a real contact between the left square and the floor, so
// PostSolve can be fed chosen impulses: lying flat (two points) and balanced
// on one corner (one point).
enum class Pose
{
    Flat,
    Corner
};

b2Contact* TouchingContactOf(b2World* world, const b2Fixture* fixture)
{
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching() && (c->GetFixtureA() == fixture || c->GetFixtureB() == fixture))
            return c;
    return nullptr;
}

// Lays the body on the floor and runs one paused frame, which makes the
// contacts without solving them.
b2Contact* PlaceOnFloor(Breakable& scene, Pose pose)
{
    b2Body* body = scene.m_brittleBody;
    if (pose == Pose::Flat)
        body->SetTransform(b2Vec2(0.0f, 0.5f), 0.0f);
    else // lowest corner 1.5 sin(45 degrees) below the centre, just in the floor
        body->SetTransform(b2Vec2(0.0f, 1.5f * std::sin(0.25f * b2_pi) - 0.001f), 0.25f * b2_pi);
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->SetAngularVelocity(0.0f);
    Settings settings;
    settings.pause = 1;
    RunFrame(&scene, settings);
    return TouchingContactOf(scene.m_world, scene.m_leftFixture);
}

struct ImpulseCase
{
    const char* name;
    Pose pose;
    float32 first, second; // normal impulses of the two impulse slots
    bool splits;
};

const float32 kJustAbove = std::nextafter(40.0f, 100.0f);

const ImpulseCase kImpulses[] = {
    {"ExactlyFortyAtBothPoints", Pose::Flat, 40.0f, 40.0f, false},
    {"JustAboveFortyAtTheFirstPoint", Pose::Flat, kJustAbove, 0.0f, true},
    {"JustAboveFortyAtTheSecondPoint", Pose::Flat, 0.0f, kJustAbove, true},
    {"BelowFortyAtBoth", Pose::Flat, 39.9f, 39.9f, false},
    {"NoImpulse", Pose::Flat, 0.0f, 0.0f, false},
    {"AboveFortyAtOneCorner", Pose::Corner, 40.5f, 0.0f, true},
    {"ExactlyFortyAtOneCorner", Pose::Corner, 40.0f, 0.0f, false},
    // Only the manifold's points count: a one-point contact ignores slot 2.
    {"BeyondTheManifoldsPoints", Pose::Corner, 0.0f, 1000.0f, false},
};

void PrintTo(const ImpulseCase& c, std::ostream* os)
{
    *os << c.name;
}

class BreakableImpulse : public testing::TestWithParam<ImpulseCase>
{
};

TEST_P(BreakableImpulse, ArmsTheSplitOnlyAboveForty)
{
    const ImpulseCase& c = GetParam();
    auto scene = BuildScene<Breakable>("Breakable");
    ASSERT_TRUE(scene);
    b2Contact* contact = PlaceOnFloor(*scene, c.pose);
    ASSERT_NE(contact, nullptr);
    ASSERT_EQ(contact->GetManifold()->pointCount, c.pose == Pose::Flat ? 2 : 1);

    b2ContactImpulse impulse = {};
    impulse.normalImpulses[0] = c.first;
    impulse.normalImpulses[1] = c.second;
    impulse.count = contact->GetManifold()->pointCount;
    static_cast<b2ContactListener*>(scene.get())->PostSolve(contact, &impulse);
    EXPECT_EQ(scene->m_breakPending, c.splits);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 3) << "the callback never changes the world";

    // The next frame splits an armed body and leaves any other whole (the
    // body lies still, so its own impulses stay small).
    Settings settings;
    RunFrame(scene.get(), settings);
    EXPECT_EQ(scene->m_isBroken, c.splits);
    EXPECT_EQ(scene->m_world->GetBodyCount(), c.splits ? 4 : 3);
    EXPECT_FALSE(scene->m_breakPending);
}

INSTANTIATE_TEST_SUITE_P(Impulses, BreakableImpulse, testing::ValuesIn(kImpulses),
                         [](const testing::TestParamInfo<ImpulseCase>& info) { return std::string(info.param.name); });

TEST(BreakableImpulse, IgnoredOnceBroken)
{
    auto scene = BuildScene<Breakable>("Breakable");
    ASSERT_TRUE(scene);
    b2Contact* contact = PlaceOnFloor(*scene, Pose::Flat);
    ASSERT_NE(contact, nullptr);
    b2ContactImpulse impulse = {};
    impulse.normalImpulses[0] = impulse.normalImpulses[1] = 500.0f;
    impulse.count = 2;
    b2ContactListener* listener = scene.get();
    listener->PostSolve(contact, &impulse);
    Settings settings;
    settings.pause = 1;
    RunFrame(scene.get(), settings);
    ASSERT_TRUE(scene->m_isBroken);

    contact = TouchingContactOf(scene->m_world, scene->m_leftFixture);
    ASSERT_NE(contact, nullptr);
    listener->PostSolve(contact, &impulse);
    EXPECT_FALSE(scene->m_breakPending);
    RunFrames(scene.get(), settings, 2);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 4);
}

} // namespace
