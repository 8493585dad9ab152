// "Collision Filtering": which pairs of shapes collide, shown by stepping,
// and the slider that holds the jointed box on the large triangle.
#include "scenes/catalogue/contacts/collision_filtering.h"
#include "tests/catalogue_contacts/contacts_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Bodies of the scene by their creation index.
enum Body
{
    Ground = 1,
    SmallTriangle,
    LargeTriangle,
    JointedBox,
    SmallBox,
    LargeBox,
    SmallCircle,
    LargeCircle,
};

const char* const kNames[] = {"", "ground", "small triangle", "large triangle", "jointed box",
                              "small box", "large box", "small circle", "large circle"};

struct PairCase
{
    Body a, b;
    bool collide;
};

void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << kNames[c.a] << " / " << kNames[c.b];
}

// Every pair of the scene's eight bodies. Small shapes share group 1 and
// always collide; large ones share group -1 and never do; otherwise the box
// mask leaves out triangles; the jointed box never meets its own triangle.
const PairCase kPairs[] = {
    {SmallTriangle, LargeTriangle, true},  {SmallTriangle, JointedBox, true},
    {SmallTriangle, SmallBox, true},       {SmallTriangle, LargeBox, false},
    {SmallTriangle, SmallCircle, true},    {SmallTriangle, LargeCircle, true},
    {SmallTriangle, Ground, true},         {LargeTriangle, JointedBox, false},
    {LargeTriangle, SmallBox, false},      {LargeTriangle, LargeBox, false},
    {LargeTriangle, SmallCircle, true},    {LargeTriangle, LargeCircle, false},
    {LargeTriangle, Ground, true},         {JointedBox, SmallBox, true},
    {JointedBox, LargeBox, true},          {JointedBox, SmallCircle, true},
    {JointedBox, LargeCircle, true},       {JointedBox, Ground, true},
    {SmallBox, LargeBox, true},            {SmallBox, SmallCircle, true},
    {SmallBox, LargeCircle, true},         {SmallBox, Ground, true},
    {LargeBox, SmallCircle, true},         {LargeBox, LargeCircle, false},
    {LargeBox, Ground, true},              {SmallCircle, LargeCircle, true},
    {SmallCircle, Ground, true},           {LargeCircle, Ground, true},
};

// Puts two bodies on the same spot, away from the rest of the scene, and
// tells whether one step makes them touch. A ground pair puts the other body
// across the floor edge instead.
bool TouchAfterOverlapping(CollisionFiltering& scene, Body a, Body b)
{
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene.m_world);
    const b2Vec2 spot(30.0f, 10.0f), onFloor(30.0f, -0.2f);
    for (Body which : {a, b}) {
        if (which == Ground)
            continue;
        bool groundPair = a == Ground || b == Ground;
        bodies[which]->SetTransform(groundPair ? onFloor : spot, 0.0f);
        bodies[which]->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    Settings settings = WithoutWorldDrawing();
    RunFrame(&scene, settings);
    return AreTouching(scene.m_world, bodies[a]->GetFixtureList(), bodies[b]->GetFixtureList());
}

class FilteringPairs : public testing::TestWithParam<PairCase>
{
};

TEST_P(FilteringPairs, CollideOnlyWhereTheFiltersAllow)
{
    const PairCase& c = GetParam();
    auto scene = BuildScene<CollisionFiltering>("Collision Filtering");
    ASSERT_TRUE(scene);
    EXPECT_EQ(TouchAfterOverlapping(*scene, c.a, c.b), c.collide);
}

INSTANTIATE_TEST_SUITE_P(AllPairs, FilteringPairs, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<PairCase>& info) {
                             return TestNameOf(kNames[info.param.a]) + "_" + TestNameOf(kNames[info.param.b]);
                         });

// The filters alone would let the jointed box hit the large triangle: it is
// the slider that keeps them apart.
TEST(FilteringJoint, WithoutTheSliderTheJointedBoxHitsItsTriangle)
{
    auto scene = BuildScene<CollisionFiltering>("Collision Filtering");
    ASSERT_TRUE(scene);
    scene->m_world->DestroyJoint(scene->m_world->GetJointList());
    EXPECT_TRUE(TouchAfterOverlapping(*scene, LargeTriangle, JointedBox));
}

// The box's offset along the triangle's axis, and across it.
struct SliderPose
{
    float32 along, across, turn;
};

SliderPose PoseOf(CollisionFiltering& scene)
{
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene.m_world);
    b2Body* triangle = bodies[LargeTriangle];
    b2Body* box = bodies[JointedBox];
    b2Vec2 local = triangle->GetLocalPoint(box->GetPosition()) - b2Vec2(0.0f, 4.0f);
    return {local.y, local.x, box->GetAngle() - triangle->GetAngle()};
}

struct DragCase
{
    const char* name;
    b2Vec2 pull;          // where the box is dragged, from where it starts
    float32 expectAlong;  // its offset along the axis at the end
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilteringSlider : public testing::TestWithParam<DragCase>
{
};

TEST_P(FilteringSlider, JointedBoxSlidesOnlyAlongTheAxisWithinOneUnit)
{
    const DragCase& c = GetParam();
    auto scene = BuildScene<CollisionFiltering>("Collision Filtering");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    RunFrames(scene.get(), settings, 60);

    b2Body* box = BodiesInCreationOrder(scene->m_world)[JointedBox];
    b2Vec2 start = box->GetPosition();
    scene->MouseDown(start);
    ASSERT_NE(scene->m_mouseJoint, nullptr);
    ASSERT_EQ(scene->m_mouseJoint->GetBodyB(), box);
    scene->MouseMove(start + c.pull);
    for (int frame = 0; frame < 180; ++frame) {
        RunFrame(scene.get(), settings);
        SliderPose pose = PoseOf(*scene);
        ASSERT_LE(std::fabs(pose.along), 1.02f) << "frame " << frame;
        ASSERT_LE(std::fabs(pose.across), 0.02f) << "frame " << frame;
        ASSERT_LE(std::fabs(pose.turn), 0.02f) << "frame " << frame;
    }
    EXPECT_NEAR(PoseOf(*scene).along, c.expectAlong, 0.05f);
    EXPECT_EQ(BodiesInCreationOrder(scene->m_world)[LargeTriangle]->GetAngle(), 0.0f) << "fixed rotation";
    scene->MouseUp(start + c.pull);
}

const DragCase kDrags[] = {
    {"UpToTheUpperLimit", b2Vec2(0.0f, 6.0f), 1.0f},
    {"DownToTheLowerLimit", b2Vec2(0.0f, -6.0f), -1.0f},
    // Pulled off its perch on the small triangle, the large one hangs from the box.
    {"SidewaysTheTriangleHangsFromTheBox", b2Vec2(6.0f, 0.0f), 1.0f},
};

INSTANTIATE_TEST_SUITE_P(Drags, FilteringSlider, testing::ValuesIn(kDrags),
                         [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

} // namespace
