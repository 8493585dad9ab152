// How the bridge, the cantilevers, the chain and the dominos behave once
// they run on their own.
#include "scenes/catalogue/structures/bridge.h"
#include "scenes/catalogue/structures/cantilever.h"
#include "scenes/catalogue/structures/chain.h"
#include "scenes/catalogue/structures/dominos.h"
#include "tests/catalogue_structures/structure_probe.h"

#include <cmath>

namespace {

// Runs four jointed scenes for seconds of simulated time and checks bounds on the motion instead
// of exact positions. The joint anchors serve as a gauge: a joint that holds has both its anchors
// at nearly the same world point, so their distance shows how far the solver lets it drift. Bodies
// and joints are picked out by creation index, so a scene that creates its objects in another
// order breaks the lookups here. Extremes are gathered or checked frame by frame, because a brief
// failure could be gone by the last frame.
float32 Separation(b2Joint* joint)
{
    return b2Distance(joint->GetAnchorA(), joint->GetAnchorB());
}

// Takes the maximum, so a single loose joint cannot hide among tight ones. An empty list gives 0.
float32 WorstSeparation(const std::vector<b2Joint*>& joints)
{
    float32 worst = 0.0f;
    for (b2Joint* joint : joints)
        worst = std::max(worst, Separation(joint));
    return worst;
}

// The bridge sags under its load but stays hung at both ends, above the
// floor, and carries the triangles and balls dropped on it.
TEST(BridgeHangs, BetweenItsTwoGroundAnchorsAndCarriesItsLoad)
{
    auto scene = BuildScene<Bridge>("Bridge");
    ASSERT_TRUE(scene);
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    std::vector<b2Body*> bodies = BodiesInCreationOrder(scene->m_world);
    // Thirty planks have 29 hinges between them and one at each end, 31 in all. The count also
    // protects front() and back() below.
    ASSERT_EQ(joints.size(), 31u);
    Settings settings;
    // lowest starts at the bridge's initial height and can only fall; the others start at 0 and
    // can only grow.
    float32 lowest = 5.0f, leftEnd = 0.0f, rightEnd = 0.0f, worst = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        RunFrame(scene.get(), settings);
        // The first hinge has the plank as body B and the last has it as body A, so these two
        // calls read the plank's side of each end hinge.
        leftEnd = std::max(leftEnd, b2Distance(joints.front()->GetAnchorB(), b2Vec2(-15.0f, 5.0f)));
        rightEnd = std::max(rightEnd, b2Distance(joints.back()->GetAnchorA(), b2Vec2(15.0f, 5.0f)));
        worst = std::max(worst, WorstSeparation(joints));
        lowest = std::min(lowest, scene->m_centerPlank->GetPosition().y);
    }
    EXPECT_LT(leftEnd, 0.06f) << "the first plank stays hung at (-15, 5)";
    EXPECT_LT(rightEnd, 0.06f) << "the last plank stays hung at (15, 5)";
    EXPECT_LT(worst, 0.1f) << "no hinge comes apart";
    EXPECT_LT(lowest, 4.0f) << "the bridge sags";
    EXPECT_GT(lowest, 0.5f) << "but never reaches the floor";
    // Two grounds and 30 planks fill indices 0 to 31; the dropped bodies follow. They are judged
    // on their final position only.
    for (size_t i = 32; i < bodies.size(); ++i) {
        const b2Vec2 p = bodies[i]->GetPosition();
        EXPECT_GT(p.y, 1.5f) << "loose body " << i - 32 << " lies on the bridge, not the floor";
        EXPECT_LT(std::fabs(p.x), 15.0f) << "loose body " << i - 32;
    }
}

// Bodies of the four beams in creation order (after the two grounds).
struct Beams
{
    std::vector<b2Body*> rigid, soft, freeRigid, freeSoft;
};

// The ranges are half open and follow on from each other: 8 planks from index 2, 3 from 10, 8 from
// 13 and 8 from 21. The world must hold at least 29 bodies.
Beams BeamsOf(b2World* world)
{
    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    Beams beams;
    beams.rigid.assign(bodies.begin() + 2, bodies.begin() + 10);
    beams.soft.assign(bodies.begin() + 10, bodies.begin() + 13);
    beams.freeRigid.assign(bodies.begin() + 13, bodies.begin() + 21);
    beams.freeSoft.assign(bodies.begin() + 21, bodies.begin() + 29);
    return beams;
}

TEST(CantileverBeams, GroundedBeamsHoldAtTheWallFreeBeamsLandWhole)
{
    auto scene = BuildScene<Cantilever>("Cantilever");
    ASSERT_TRUE(scene);
    Beams beams = BeamsOf(scene->m_world);
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    b2Joint* rigidRoot = joints[0]; // beam 1 to the ground
    // Beam 1 uses joints 0 to 7, one for each of its eight planks, so beam 2 starts at 8.
    b2Joint* softRoot = joints[8];  // beam 2 to the ground
    Settings settings;

    float32 rigidRootTurn = 0.0f, softRootTurn = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        RunFrame(scene.get(), settings);
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // Anchor B is the plank's side, so this measures how far the beam has pulled away from its
        // fixed wall point.
        ExpectNear(rigidRoot->GetAnchorB(), b2Vec2(-15.0f, 5.0f), 0.05f, "rigid beam at the wall");
        ExpectNear(softRoot->GetAnchorB(), b2Vec2(-15.0f, 15.0f), 0.05f, "soft beam at the wall");
        // back() is the plank at the free tip, which drops furthest; ASSERT ends the run at the
        // first frame where it falls too low.
        ASSERT_GT(beams.rigid.back()->GetPosition().y, 1.0f) << "the rigid beam stays up";
        ASSERT_GT(beams.soft.back()->GetPosition().y, 10.0f) << "the soft beam stays up";
        // front() is the plank at the wall, where the two welds differ most clearly. The absolute
        // value is needed because a sagging beam turns clockwise, which is negative.
        rigidRootTurn = std::max(rigidRootTurn, std::fabs(beams.rigid.front()->GetAngle()));
        softRootTurn = std::max(softRootTurn, std::fabs(beams.soft.front()->GetAngle()));
    }
    // A rigid weld keeps the first plank level; the 5 Hz weld lets it bend.
    EXPECT_LT(rigidRootTurn, 0.01f);
    EXPECT_GT(softRootTurn, 0.1f);

    // The free beams lie flat on the floor, each plank still one apart.
    for (const std::vector<b2Body*>* beam : {&beams.freeRigid, &beams.freeSoft}) {
        // Spacing is measured from the first plank rather than from its starting place, so a beam
        // may slide as a whole and still pass.
        const b2Vec2 first = beam->front()->GetPosition();
        for (size_t i = 0; i < beam->size(); ++i) {
            SCOPED_TRACE(testing::Message() << (beam == &beams.freeRigid ? "free rigid" : "free soft") << " plank "
                                            << i);
            b2Body* plank = (*beam)[i];
            // Half the plank's thickness plus the skin Box2D keeps around polygons, so a resting
            // plank sits slightly above the floor.
            EXPECT_NEAR(plank->GetPosition().y, 0.125f + b2_polygonRadius, 0.02f);
            EXPECT_NEAR(plank->GetAngle(), 0.0f, 0.02f);
            EXPECT_NEAR(plank->GetPosition().x - first.x, float32(i), 0.02f);
        }
    }
}

TEST(ChainSwings, DownFromThePinWithoutComingApart)
{
    auto scene = BuildScene<Chain>("Chain");
    ASSERT_TRUE(scene);
    std::vector<b2Joint*> joints = JointsInCreationOrder(scene->m_world);
    b2Body* end = BodiesInCreationOrder(scene->m_world).back();
    Settings settings;
    for (int frame = 0; frame < 240; ++frame) {
        RunFrame(scene.get(), settings);
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ExpectNear(joints.front()->GetAnchorB(), b2Vec2(0.0f, 25.0f), 0.02f, "pinned end");
        ASSERT_LT(WorstSeparation(joints), 0.2f);
        // A generous limit on the distance from the pin: it catches a chain that flies apart or
        // stretches without fixing the path of the swing.
        ASSERT_LT(b2Distance(end->GetPosition(), b2Vec2(0.0f, 25.0f)), 30.0f);
        // Frames count from 0, so 59 ends the 60th step, one second at 60 Hz; 119 ends the second
        // one.
        if (frame == 59) {
            EXPECT_LT(end->GetPosition().y, 22.0f) << "a second in, the free end is swinging down";
        }
        if (frame == 119) {
            EXPECT_LT(end->GetPosition().y, 10.0f);
        }
    }
}

struct DominosBodies
{
    std::vector<b2Body*> dominos, balls;
    b2Body* pendulum;
    b2Body* bucket;
};

// Ten dominos from index 3, the pendulum at 16, the bucket at 17 and the balls from 20 to the end.
// The indices skipped belong to other bodies of the scene.
DominosBodies DominosOf(b2World* world)
{
    std::vector<b2Body*> bodies = BodiesInCreationOrder(world);
    DominosBodies d;
    d.dominos.assign(bodies.begin() + 3, bodies.begin() + 13);
    d.pendulum = bodies[16];
    d.bucket = bodies[17];
    d.balls.assign(bodies.begin() + 20, bodies.end());
    return d;
}

TEST(DominosReaction, PendulumSwingsDownAtOnce)
{
    auto scene = BuildScene<Dominos>("Dominos");
    ASSERT_TRUE(scene);
    DominosBodies d = DominosOf(scene->m_world);
    const b2Vec2 pivot(-7.0f, 15.0f);
    EXPECT_FLOAT_EQ(d.pendulum->GetPosition().y, pivot.y) << "level with its pivot";
    // Level with the pivot and 3 away, the pendulum starts with its arm horizontal, so gravity
    // turns it from the first step.
    EXPECT_FLOAT_EQ(b2Distance(d.pendulum->GetPosition(), pivot), 3.0f);
    Settings settings;
    float32 previous = d.pendulum->GetPosition().y;
    for (int frame = 0; frame < 10; ++frame) {
        RunFrame(scene.get(), settings);
        // Each frame has to be lower than the one before. Ten frames are short enough that the
        // swing is still on its way down.
        EXPECT_LT(d.pendulum->GetPosition().y, previous) << "frame " << frame;
        previous = d.pendulum->GetPosition().y;
        // The arm length has to stay at 3 while the height changes, which shows motion on a circle
        // and not a free fall.
        EXPECT_NEAR(b2Distance(d.pendulum->GetPosition(), pivot), 3.0f, 0.02f);
    }
}

// Left alone, the pendulum knocks the dominos over one after the other, the
// last one tips the seesaw, the bar pulls the bucket over and the balls roll
// out across the floor.
TEST(DominosReaction, RunsToTheEndWithoutInput)
{
    auto scene = BuildScene<Dominos>("Dominos");
    ASSERT_TRUE(scene);
    DominosBodies d = DominosOf(scene->m_world);
    Settings settings;

    RunFrames(scene.get(), settings, 240);
    // One radian is about 57 degrees, well past a lean. The sign is ignored, so either direction
    // counts as fallen.
    for (size_t i = 0; i < d.dominos.size(); ++i)
        EXPECT_GT(std::fabs(d.dominos[i]->GetAngle()), 1.0f) << "domino " << i << " has fallen";
    // Proves the order of events: after 240 frames the dominos are down but the balls have not
    // left the bucket.
    for (size_t i = 0; i < d.balls.size(); ++i)
        EXPECT_GT(d.balls[i]->GetPosition().y, 2.3f) << "ball " << i << " still in the bucket";

    // Continues the same world, so the final checks see it after 240 + 660 = 900 frames.
    RunFrames(scene.get(), settings, 660);
    // Negative angles are clockwise, so the bucket has to tip to the right, the side where the
    // balls are expected below.
    EXPECT_LT(d.bucket->GetAngle(), -1.0f) << "the bucket has tipped over";
    for (size_t i = 0; i < d.balls.size(); ++i) {
        const b2Vec2 p = d.balls[i]->GetPosition();
        EXPECT_LT(p.y, 0.3f) << "ball " << i << " on the floor";
        EXPECT_GT(p.x, 8.0f) << "ball " << i << " rolled away from the bucket";
    }
}

} // namespace
