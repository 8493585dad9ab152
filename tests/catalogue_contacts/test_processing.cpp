// "Collision Processing": after each step the lighter body of each touching
// pair is destroyed, once, at most six a step, never the bomb.
#include "scenes/catalogue/contacts/collision_processing.h"
#include "tests/catalogue_contacts/contacts_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The six shapes by creation order: masses 2, 8, 2, 8, pi and 4 pi.
enum Shape
{
    SmallTriangle,
    LargeTriangle,
    SmallBox,
    LargeBox,
    SmallCircle,
    LargeCircle,
    Bomb,
};

const char* const kNames[] = {"small triangle", "large triangle", "small box", "large box",
                              "small circle",   "large circle",   "bomb"};

// The scene with its shapes parked far apart high above the ground, where
// they touch nothing for the first frames, plus a bomb parked the same way.
struct ProcessingFixture
{
    std::unique_ptr<CollisionProcessing> scene;
    std::vector<b2Body*> bodies; // by Shape
    Settings settings = WithoutWorldDrawing();

    ProcessingFixture()
    {
        srand(7);
        scene = BuildScene<CollisionProcessing>("Collision Processing");
        if (!scene)
            return;
        std::vector<b2Body*> all = BodiesInCreationOrder(scene->m_world);
        bodies.assign(all.begin() + 2, all.end());
        scene->LaunchBomb(b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f));
        bodies.push_back(scene->m_bomb);
        for (size_t i = 0; i < bodies.size(); ++i)
            Place(Shape(i), b2Vec2(-45.0f + 15.0f * float32(i), 80.0f));
    }

    void Place(Shape shape, b2Vec2 position)
    {
        bodies[shape]->SetTransform(position, 0.0f);
        bodies[shape]->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        bodies[shape]->SetAngularVelocity(0.0f);
    }

    bool Alive(Shape shape) const { return HasBody(scene->m_world, bodies[shape]); }
    void Frame() { RunFrame(scene.get(), settings); }
};

struct PairCase
{
    Shape a, b;
    b2Vec2 offset; // b's position from a's
    std::vector<Shape> destroyed;
};

void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << kNames[c.a] << " / " << kNames[c.b];
}

class ProcessingPairs : public testing::TestWithParam<PairCase>
{
};

TEST_P(ProcessingPairs, TheLighterBodyOfATouchingPairGoesAfterTheStep)
{
    const PairCase& c = GetParam();
    ProcessingFixture f;
    ASSERT_TRUE(f.scene);
    f.Place(c.a, b2Vec2(0.0f, 20.0f));
    f.Place(c.b, b2Vec2(0.0f, 20.0f) + c.offset);
    f.Frame();
    for (int s = SmallTriangle; s <= Bomb; ++s) {
        bool expectGone = std::find(c.destroyed.begin(), c.destroyed.end(), Shape(s)) != c.destroyed.end();
        EXPECT_EQ(f.Alive(Shape(s)), !expectGone) << kNames[s];
    }
    EXPECT_EQ(f.scene->m_world->GetBodyCount(), 2 + 7 - int(c.destroyed.size()));
}

const b2Vec2 kSameSpot(0.0f, 0.0f);

const PairCase kPairs[] = {
    {SmallCircle, LargeCircle, kSameSpot, {SmallCircle}},
    {LargeCircle, SmallCircle, kSameSpot, {SmallCircle}},
    {SmallTriangle, LargeBox, kSameSpot, {SmallTriangle}},
    {LargeTriangle, SmallCircle, kSameSpot, {SmallCircle}},
    {LargeBox, LargeCircle, kSameSpot, {LargeBox}},
    // The bomb (mass 5.65) is lighter than the large circle, but survives.
    {Bomb, LargeCircle, kSameSpot, {}},
    {Bomb, SmallBox, kSameSpot, {SmallBox}},
    // Bodies that only come near each other stay.
    {SmallCircle, LargeCircle, b2Vec2(3.2f, 0.0f), {}},
};

INSTANTIATE_TEST_SUITE_P(Pairs, ProcessingPairs, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<PairCase>& info) {
                             return TestNameOf(kNames[info.param.a]) + "_" + TestNameOf(kNames[info.param.b]) +
                                    (info.param.offset.x > 0.0f ? "_apart" : "");
                         });

// Two bodies of equal mass: the recorded point decides, fixture B's goes.
TEST(ProcessingEqualMass, TheBodyHeldAsFixtureBGoes)
{
    for (Shape moved : {SmallTriangle, SmallBox}) {
        SCOPED_TRACE(kNames[moved]);
        ProcessingFixture f;
        ASSERT_TRUE(f.scene);
        f.Place(SmallTriangle, b2Vec2(0.0f, 20.0f));
        f.Place(SmallBox, b2Vec2(0.0f, 20.5f));
        ASSERT_FLOAT_EQ(f.bodies[SmallTriangle]->GetMass(), f.bodies[SmallBox]->GetMass());
        const b2Fixture* boxFixture = f.bodies[SmallBox]->GetFixtureList();
        const b2Fixture* triangleFixture = f.bodies[SmallTriangle]->GetFixtureList();
        f.Frame();
        ASSERT_GT(f.scene->m_pointCount, 0);
        // Only the pointer values are read: the fixture of one is gone.
        const ContactPoint& point = f.scene->m_points[0];
        ASSERT_TRUE((point.fixtureA == boxFixture && point.fixtureB == triangleFixture) ||
                    (point.fixtureA == triangleFixture && point.fixtureB == boxFixture));
        bool boxIsB = point.fixtureB == boxFixture;
        EXPECT_EQ(f.Alive(SmallBox), !boxIsB);
        EXPECT_EQ(f.Alive(SmallTriangle), boxIsB);
    }
}

// A box lying on a box touches it at two points, both choosing the small one.
TEST(ProcessingRepeats, ABodyChosenByTwoPointsIsDestroyedOnce)
{
    ProcessingFixture f;
    ASSERT_TRUE(f.scene);
    f.Place(LargeBox, b2Vec2(0.0f, 20.0f));
    f.Place(SmallBox, b2Vec2(0.0f, 21.48f));
    const b2Fixture* smallFixture = f.bodies[SmallBox]->GetFixtureList();
    f.Frame();
    int pointsOnSmallBox = 0;
    for (int i = 0; i < f.scene->m_pointCount; ++i)
        pointsOnSmallBox += f.scene->m_points[i].fixtureA == smallFixture || f.scene->m_points[i].fixtureB == smallFixture;
    EXPECT_EQ(pointsOnSmallBox, 2);
    EXPECT_FALSE(f.Alive(SmallBox));
    EXPECT_TRUE(f.Alive(LargeBox));
    EXPECT_EQ(f.scene->m_world->GetBodyCount(), 2 + 6);
}

// A circle overlapping two heavier bodies is chosen by both contacts.
TEST(ProcessingRepeats, ABodyChosenByTwoContactsIsDestroyedOnce)
{
    ProcessingFixture f;
    ASSERT_TRUE(f.scene);
    f.Place(LargeCircle, b2Vec2(-2.8f, 20.0f));
    f.Place(LargeBox, b2Vec2(2.8f, 20.0f));
    f.Place(SmallCircle, b2Vec2(0.0f, 20.0f));
    f.Frame();
    EXPECT_FALSE(f.Alive(SmallCircle));
    EXPECT_TRUE(f.Alive(LargeCircle));
    EXPECT_TRUE(f.Alive(LargeBox));
    EXPECT_EQ(f.scene->m_world->GetBodyCount(), 2 + 6);
}

// Ten light circles each touching a heavy one: ten qualifying points in one
// step, of which only the first six are acted on.
TEST(ProcessingLimit, AtMostSixBodiesGoInOneStep)
{
    ProcessingFixture f;
    ASSERT_TRUE(f.scene);
    b2CircleShape light, heavy;
    light.m_radius = 0.5f;
    heavy.m_radius = 1.0f;
    std::vector<b2Body*> lights, heavies;
    for (int i = 0; i < 10; ++i) {
        b2Vec2 spot(-40.0f + 8.0f * float32(i), 40.0f);
        heavies.push_back(CreateDynamicBody(f.scene->m_world, spot));
        heavies.back()->CreateFixture(&heavy, 1.0f);
        lights.push_back(CreateDynamicBody(f.scene->m_world, spot + b2Vec2(1.2f, 0.0f)));
        lights.back()->CreateFixture(&light, 1.0f);
    }
    auto countAlive = [&](const std::vector<b2Body*>& list) {
        int n = 0;
        for (b2Body* b : list)
            n += HasBody(f.scene->m_world, b);
        return n;
    };
    f.Frame();
    EXPECT_EQ(countAlive(lights), 4);
    EXPECT_EQ(countAlive(heavies), 10);
    f.Frame();
    EXPECT_EQ(countAlive(lights), 0) << "the rest go in the next step";
    EXPECT_EQ(countAlive(heavies), 10);
}

TEST(ProcessingGround, BodiesRestingOnTheGroundStay)
{
    ProcessingFixture f;
    ASSERT_TRUE(f.scene);
    for (int s = SmallTriangle; s <= Bomb; ++s)
        f.Place(Shape(s), b2Vec2(-36.0f + 12.0f * float32(s), 3.0f));
    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        f.Frame();
        most = std::max(most, f.scene->m_pointCount);
    }
    for (int s = SmallTriangle; s <= Bomb; ++s) {
        EXPECT_TRUE(f.Alive(Shape(s))) << kNames[s];
        EXPECT_LT(f.bodies[s]->GetPosition().y, 2.5f) << kNames[s] << " has landed";
    }
    EXPECT_GT(most, 6) << "the ground contacts were recorded";
}

TEST(ProcessingBomb, TheBombSurvivesRestingOnAHeavierBody)
{
    ProcessingFixture f;
    ASSERT_TRUE(f.scene);
    f.Place(LargeCircle, b2Vec2(0.0f, 2.0f));
    f.Place(Bomb, b2Vec2(0.0f, 4.29f));
    for (int frame = 0; frame < 120; ++frame) {
        f.Frame();
        ASSERT_TRUE(f.Alive(Bomb)) << "frame " << frame;
        ASSERT_EQ(f.scene->m_bomb, f.bodies[Bomb]);
    }
    EXPECT_TRUE(f.Alive(LargeCircle));
    EXPECT_TRUE(AreTouching(f.scene->m_world, f.bodies[Bomb]->GetFixtureList(),
                            f.bodies[LargeCircle]->GetFixtureList()));
    // A new bomb still replaces it as usual.
    f.scene->LaunchBomb();
    EXPECT_EQ(f.scene->m_bomb->GetPosition().y, 30.0f);
    EXPECT_EQ(f.scene->m_world->GetBodyCount(), 2 + 7);
}

TEST(ProcessingDrag, DestroyingTheDraggedBodyDropsTheMouseJoint)
{
    ProcessingFixture f;
    ASSERT_TRUE(f.scene);
    f.Place(SmallCircle, b2Vec2(0.0f, 20.0f));
    f.scene->MouseDown(b2Vec2(0.0f, 20.0f));
    ASSERT_NE(f.scene->m_mouseJoint, nullptr);
    f.Place(LargeCircle, b2Vec2(2.5f, 20.0f));
    f.Frame();
    EXPECT_FALSE(f.Alive(SmallCircle));
    EXPECT_EQ(f.scene->m_mouseJoint, nullptr);
    EXPECT_EQ(f.scene->m_world->GetJointCount(), 0);
    f.scene->MouseUp(b2Vec2(0.0f, 20.0f));
}

// As the scene starts: the shapes rain onto one another and the lighter of
// each touching pair goes, until no two of them touch.
TEST(ProcessingRun, ShapesThatMeetThinOutUntilNoneTouch)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        auto scene = BuildScene<CollisionProcessing>("Collision Processing");
        ASSERT_TRUE(scene);
        Settings settings = WithoutWorldDrawing();
        int previous = scene->m_world->GetBodyCount();
        for (int frame = 0; frame < 600; ++frame) {
            RunFrame(scene.get(), settings);
            int now = scene->m_world->GetBodyCount();
            ASSERT_LE(now, previous);
            previous = now;
        }
        EXPECT_LT(previous, 8) << "with six shapes dropped on a 10 m wide strip some meet";
        EXPECT_GE(previous, 3) << "the heaviest shape always stays";
        for (b2Contact* c = scene->m_world->GetContactList(); c; c = c->GetNext()) {
            bool bothDynamic = c->GetFixtureA()->GetBody()->GetMass() > 0.0f &&
                               c->GetFixtureB()->GetBody()->GetMass() > 0.0f;
            EXPECT_FALSE(bothDynamic && c->IsTouching());
        }
    }
}

} // namespace
