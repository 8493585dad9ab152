// compat::DrawDebugData: the world drawn as 2.3 drew it, through the draw
// object registered with compat::SetDebugDraw and with its flags.
#include "bridge_world.h"
#include "physics/two_sided.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace bridge_test;

namespace {

// One call the world made on the draw object.
struct DrawCall
{
    std::string kind;
    // What the points mean depends on the kind: a solid circle holds its centre and its axis, a
    // transform its origin and its x axis, and the others their vertices or end points.
    std::vector<b2Vec2> points;
    b2Color colour{0.0f, 0.0f, 0.0f};
    float size = 0.0f; // radius or point size

    // The comparison is exact, without tolerance. That works because the expected values are read
    // from the same bodies and joints, or are the same constants, as the drawn ones. Any
    // rearranged arithmetic in an expectation could differ in the last bit and fail.
    bool operator==(const DrawCall& o) const
    {
        // The point counts are compared first, so the loop below cannot read past the end of the
        // shorter vector.
        if (kind != o.kind || size != o.size || points.size() != o.points.size())
            return false;
        for (size_t i = 0; i < points.size(); ++i)
            if (!(points[i] == o.points[i]))
                return false;
        return colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b;
    }
};

// GoogleTest prints the elements of a mismatched vector through this operator, found by lookup in
// the namespace of DrawCall. Alpha is missing here just as it is in the comparison.
std::ostream& operator<<(std::ostream& os, const DrawCall& c)
{
    os << c.kind << " (" << c.colour.r << ", " << c.colour.g << ", " << c.colour.b << ") size " << c.size;
    for (const b2Vec2& p : c.points)
        os << " (" << p.x << ", " << p.y << ")";
    return os;
}

// Turns each callback into one DrawCall, in the order received, so a whole drawing can be compared
// as a vector. Registration passes a plain pointer, so the object has to outlive any drawing done
// through it.
class RecordingDraw : public b2Draw
{
public:
    std::vector<DrawCall> calls;

    void DrawPolygon(const b2Vec2* v, int32 n, const b2Color& c) override { Add("polygon", v, n, c); }
    void DrawSolidPolygon(const b2Vec2* v, int32 n, const b2Color& c) override { Add("solid polygon", v, n, c); }
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& c) override
    {
        // A single point is passed as an array of length one, which lets all the callbacks share
        // Add.
        Add("circle", &centre, 1, c, radius);
    }
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& c) override
    {
        const b2Vec2 points[2] = {centre, axis};
        Add("solid circle", points, 2, c, radius);
    }
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& c) override
    {
        const b2Vec2 points[2] = {p1, p2};
        Add("segment", points, 2, c);
    }
    void DrawTransform(const b2Transform& xf) override
    {
        // The x axis alone fixes a rotation in two dimensions, so the y axis is not recorded.
        const b2Vec2 points[2] = {xf.p, xf.q.GetXAxis()};
        Add("transform", points, 2, b2Color(0.0f, 0.0f, 0.0f));
    }
    void DrawPoint(const b2Vec2& p, float size, const b2Color& c) override { Add("point", &p, 1, c, size); }

    // Swapping with an empty vector hands over the calls and leaves the recorder empty, so a later
    // check sees only what was drawn after this.
    std::vector<DrawCall> Take()
    {
        std::vector<DrawCall> taken;
        taken.swap(calls);
        return taken;
    }

private:
    // Copies the points, because the array belongs to the caller and may be gone once the callback
    // returns. Kinds without a radius or point size keep size 0, which is also what Segment leaves
    // in the calls it builds.
    void Add(const char* kind, const b2Vec2* points, int32 n, const b2Color& colour, float size = 0.0f)
    {
        DrawCall call;
        call.kind = kind;
        call.points.assign(points, points + n);
        call.colour = colour;
        call.size = size;
        calls.push_back(call);
    }
};

// Both colours are compared exactly with what is drawn, so they must be written with the same
// float literals as the drawing code uses.
const b2Color kJointColour(0.5f, 0.8f, 0.8f);
const b2Color kStaticColour(0.5f, 0.9f, 0.5f);

DrawCall Segment(b2Vec2 p1, b2Vec2 p2, b2Color colour = kJointColour)
{
    DrawCall call;
    call.kind = "segment";
    call.points = {p1, p2};
    call.colour = colour;
    return call;
}

// What DrawDebugData draws for the world with these flags.
std::vector<DrawCall> Drawn(b2World& world, RecordingDraw& draw, uint32 flags)
{
    // The flags go on the recorder, not on the world. The caller must have registered this same
    // recorder with compat::SetDebugDraw beforehand; Drawn does not do it.
    draw.SetFlags(flags);
    draw.calls.clear();
    compat::DrawDebugData(&world);
    return draw.Take();
}

// ---- joints -------------------------------------------------------------------

// Two boxes a little apart and turned, so origins, anchors and centres of
// mass all differ; a static ground off the world's origin.
struct JointWorld
{
    // Members are initialised in the order they are declared, and ground is made from *world, so
    // world has to stay above it.
    WorldPtr world = MakeWorld(b2Vec2(0.0f, 0.0f));
    b2Body* ground = StaticBody(*world, b2Vec2(0.5f, -1.0f));
    b2Body* a;
    b2Body* b;
    RecordingDraw draw;

    // The constructor registers the address of its own member draw, so a JointWorld must not be
    // copied or moved afterwards. The tests keep it as a local and pass it by reference.
    JointWorld()
    {
        a = DynamicBox(*world, b2Vec2(-1.0f, 2.0f));
        a->SetTransform(b2Vec2(-1.0f, 2.0f), 0.3f);
        b = DynamicBox(*world, b2Vec2(2.0f, 3.0f));
        b->SetTransform(b2Vec2(2.0f, 3.0f), -0.5f);
        // A heavy lump on each, so no centre of mass is at its body's origin.
        b2PolygonShape lump;
        // Each lump has area 0.16 and so weighs 0.8. It sits at (0.4, -0.3) in body coordinates
        // and pulls the centre of mass that way, so a segment drawn from the centre of mass
        // instead of the origin fails the comparison.
        lump.SetAsBox(0.2f, 0.2f, b2Vec2(0.4f, -0.3f), 0.0f);
        a->CreateFixture(&lump, 5.0f);
        b->CreateFixture(&lump, 5.0f);
        compat::SetDebugDraw(world.get(), &draw);
    }
};

// Body A's origin to anchor A, anchor A to anchor B, body B's origin to B.
std::vector<DrawCall> ThreeSegments(b2Joint* j)
{
    // The order counts, since the vectors are compared element by element. The anchors are asked
    // of the joint instead of being repeated from its definition, because they come back through
    // local coordinates and may differ from the input by rounding.
    return {Segment(j->GetBodyA()->GetPosition(), j->GetAnchorA()), Segment(j->GetAnchorA(), j->GetAnchorB()),
            Segment(j->GetBodyB()->GetPosition(), j->GetAnchorB())};
}

// The expectation is a function of the finished joint, not a fixed list, so it can follow whatever
// anchors the joint reports. It runs after the drawing, with no step in between.
struct JointCase
{
    const char* name;
    std::function<b2Joint*(JointWorld&)> build;
    std::function<std::vector<DrawCall>(b2Joint*)> expected;
};

const JointCase kJointCases[] = {
    {"Revolute",
     [](JointWorld& w) {
         // Both anchors start at the same world point, so the middle segment has almost no length.
         // It is expected all the same: segments are not dropped for being short.
         b2RevoluteJointDef def;
         def.Initialize(w.a, w.b, b2Vec2(0.5f, 2.5f));
         return w.world->CreateJoint(&def);
     },
     ThreeSegments},
    {"Prismatic",
     [](JointWorld& w) {
         b2PrismaticJointDef def;
         def.Initialize(w.a, w.b, b2Vec2(0.0f, 2.0f), b2Vec2(1.0f, 0.0f));
         return w.world->CreateJoint(&def);
     },
     ThreeSegments},
    {"Wheel",
     [](JointWorld& w) {
         b2WheelJointDef def;
         def.Initialize(w.a, w.b, w.b->GetPosition(), b2Vec2(0.0f, 1.0f));
         // SetSpring follows Initialize so that the definition already names its two bodies; in
         // 2.4 a joint's stiffness is a physical quantity that depends on their masses.
         compat::SetSpring(def, 4.0f, 0.7f);
         return w.world->CreateJoint(&def);
     },
     ThreeSegments},
    {"Weld",
     [](JointWorld& w) {
         b2WeldJointDef def;
         def.Initialize(w.a, w.b, b2Vec2(0.5f, 2.5f));
         return w.world->CreateJoint(&def);
     },
     ThreeSegments},
    {"Friction",
     [](JointWorld& w) {
         b2FrictionJointDef def;
         def.Initialize(w.ground, w.b, b2Vec2(1.5f, 2.5f));
         return w.world->CreateJoint(&def);
     },
     ThreeSegments},
    {"Motor",
     [](JointWorld& w) {
         // A motor joint reports the body origins as its anchors, so the first and third segments
         // shrink to points and the middle one joins the two origins.
         b2MotorJointDef def;
         def.Initialize(w.a, w.b);
         return w.world->CreateJoint(&def);
     },
     ThreeSegments},
    {"Rope",
     [](JointWorld& w) {
         b2RopeJointDef def;
         def.bodyA = w.a;
         def.bodyB = w.b;
         def.localAnchorA.Set(0.5f, 0.0f);
         def.localAnchorB.Set(-0.5f, 0.25f);
         // The anchors start about 2.56 apart, so the rope is slack. It is still drawn with the
         // usual three segments.
         def.maxLength = 5.0f;
         return compat::CreateRopeJoint(w.world.get(), def);
     },
     ThreeSegments},
    {"RigidDistance",
     [](JointWorld& w) {
         // The rigid and the soft case share their anchors and their expectation: a distance joint
         // is one segment between its anchors, whether or not it has a spring.
         b2DistanceJointDef def;
         def.Initialize(w.a, w.b, w.a->GetWorldPoint(b2Vec2(0.5f, 0.5f)), w.b->GetWorldPoint(b2Vec2(-0.5f, 0.0f)));
         compat::SetSpring(def, 0.0f, 0.0f);
         return w.world->CreateJoint(&def);
     },
     [](b2Joint* j) { return std::vector<DrawCall>{Segment(j->GetAnchorA(), j->GetAnchorB())}; }},
    {"SoftDistance",
     [](JointWorld& w) {
         b2DistanceJointDef def;
         def.Initialize(w.a, w.b, w.a->GetWorldPoint(b2Vec2(0.5f, 0.5f)), w.b->GetWorldPoint(b2Vec2(-0.5f, 0.0f)));
         compat::SetSpring(def, 2.0f, 0.1f);
         return w.world->CreateJoint(&def);
     },
     [](b2Joint* j) { return std::vector<DrawCall>{Segment(j->GetAnchorA(), j->GetAnchorB())}; }},
    {"Pulley",
     [](JointWorld& w) {
         b2PulleyJointDef def;
         def.Initialize(w.a, w.b, b2Vec2(-1.0f, 8.0f), b2Vec2(2.0f, 9.0f), w.a->GetPosition(), w.b->GetPosition(),
                        1.5f);
         return w.world->CreateJoint(&def);
     },
     [](b2Joint* j) {
         // The ground anchors are not part of b2Joint. The cast holds because this function is
         // paired with the builder above, which creates a pulley.
         b2PulleyJoint* p = static_cast<b2PulleyJoint*>(j);
         return std::vector<DrawCall>{Segment(p->GetGroundAnchorA(), p->GetAnchorA()),
                                      Segment(p->GetGroundAnchorB(), p->GetAnchorB()),
                                      Segment(p->GetGroundAnchorA(), p->GetGroundAnchorB())};
     }},
    {"Mouse",
     [](JointWorld& w) {
         // The joint exists and pulls on body b, yet the expected list is empty. The row would
         // fail if mouse joints fell into the general three-segment case.
         b2MouseJointDef def;
         def.bodyA = w.ground;
         def.bodyB = w.b;
         def.target = w.b->GetWorldPoint(b2Vec2(0.25f, 0.25f));
         def.maxForce = 100.0f;
         compat::SetSpring(def, 5.0f, 0.7f);
         return w.world->CreateJoint(&def);
     },
     [](b2Joint*) { return std::vector<DrawCall>{}; }},
};

class JointDrawing : public testing::TestWithParam<JointCase>
{
};

TEST_P(JointDrawing, DrawnAs23DrewIt)
{
    JointWorld w;
    b2Joint* joint = GetParam().build(w);
    // Drawn fills its vector before it is compared with the expectation, and the world is not
    // stepped, so both sides see the same transforms and can match exactly.
    EXPECT_EQ(Drawn(*w.world, w.draw, b2Draw::e_jointBit), GetParam().expected(joint));
}

INSTANTIATE_TEST_SUITE_P(Kinds, JointDrawing, testing::ValuesIn(kJointCases),
                         [](const testing::TestParamInfo<JointCase>& info) { return std::string(info.param.name); });

// A gear drawn from the bodies B of its coupled joints, or, where a coupled
// joint had to be built swapped, from the bodies its definition names.
TEST(JointDrawing, GearsAreDrawnFromTheBodies23GaveThem)
{
    JointWorld w;
    b2RevoluteJointDef hingeA, hingeB;
    // The ground is body A of both hinges, so their bodies B are the two boxes, the same ones the
    // gear's definition names. In this first half both sources agree.
    hingeA.Initialize(w.ground, w.a, w.a->GetPosition());
    hingeB.Initialize(w.ground, w.b, w.b->GetPosition());
    b2Joint* jointA = w.world->CreateJoint(&hingeA);
    b2Joint* jointB = w.world->CreateJoint(&hingeB);
    b2GearJointDef def;
    def.bodyA = w.a;
    def.bodyB = w.b;
    def.joint1 = jointA;
    def.joint2 = jointB;
    b2Joint* gear = compat::CreateGearJoint(w.world.get(), def);
    std::vector<DrawCall> drawn = Drawn(*w.world, w.draw, b2Draw::e_jointBit);
    // Three joints with three segments each. The world's joint list starts with the newest joint,
    // so the gear's segments come first and those of the hinges follow.
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(std::vector<DrawCall>(drawn.begin(), drawn.begin() + 3), ThreeSegments(gear)) << "newest joint first";

    // The swapped form: the first hinge from the ground's side has the box
    // as body A; the gear still names ground and box b.
    b2Body* disc = StaticBody(*w.world, b2Vec2(4.0f, 4.0f));
    b2RevoluteJointDef swapped;
    swapped.Initialize(disc, w.a, b2Vec2(4.0f, 4.0f));
    // The copy keeps box b and its hinge from the first gear. Only side A changes, so a difference
    // in the drawing can come only from there.
    b2GearJointDef onDisc = def;
    onDisc.bodyA = disc;
    onDisc.joint1 = w.world->CreateJoint(&swapped);
    b2Joint* gear2 = compat::CreateGearJoint(w.world.get(), onDisc);
    // Makes sure the two sources really disagree now: the joint holds the box while the definition
    // names the disc. If they agreed, the comparison below would prove nothing.
    ASSERT_EQ(gear2->GetBodyA(), w.a) << "2.4.1 takes the hinge's body B";
    drawn = Drawn(*w.world, w.draw, b2Draw::e_jointBit);
    ASSERT_GE(drawn.size(), 3u);
    // The first segment must start at the disc's origin, (4, 4), and not at the origin of gear2's
    // own body A. The anchors still come from the joint.
    std::vector<DrawCall> expected = {Segment(disc->GetPosition(), gear2->GetAnchorA()),
                                      Segment(gear2->GetAnchorA(), gear2->GetAnchorB()),
                                      Segment(w.b->GetPosition(), gear2->GetAnchorB())};
    EXPECT_EQ(std::vector<DrawCall>(drawn.begin(), drawn.begin() + 3), expected);
}

// ---- edges, chains and loops ---------------------------------------------------

struct EdgeCase
{
    const char* name;
    std::function<void(b2Body*)> build;
    // These are world coordinates taken straight from kSquare, so they hold only while the
    // builders' body stands unrotated at the origin.
    std::vector<DrawCall> expected;
};

const b2Vec2 kSquare[4] = {b2Vec2(0.0f, 0.0f), b2Vec2(2.0f, 0.0f), b2Vec2(2.0f, 2.0f), b2Vec2(0.0f, 2.0f)};
const b2Vec2 kGhostBefore(-1.0f, 1.0f), kGhostAfter(3.0f, -1.0f);

// The modulo closes the square: for i = 3 the side runs from corner 3 to corner (3 + 1) % 4 = 0.
// The count must not exceed 4, or kSquare[i] would be read past its end.
std::vector<DrawCall> SquareSides(int count)
{
    std::vector<DrawCall> sides;
    for (int i = 0; i < count; ++i)
        sides.push_back(Segment(kSquare[i], kSquare[(i + 1) % 4], kStaticColour));
    return sides;
}

// SquareSides runs while this array is being initialised and reads kSquare and kStaticColour.
// Objects in one source file are initialised in order of definition, so both must stay above this
// table.
const EdgeCase kEdgeCases[] = {
    {"TwoSidedEdge",
     [](b2Body* ground) {
         b2EdgeShape edge;
         compat::SetEdge(edge, kSquare[0], kSquare[1]);
         ground->CreateFixture(&edge, 0.0f);
     },
     SquareSides(1)},
    {"GhostedEdge",
     [](b2Body* ground) {
         b2EdgeShape edge;
         // The ghost vertices lie outside the side from corner 0 to corner 1. They shape
         // collisions at the ends and must not add segments, hence a single expected side.
         compat::SetGhostedEdge(edge, &kGhostBefore, kSquare[0], kSquare[1], &kGhostAfter);
         ground->CreateFixture(&edge, 0.0f);
     },
     SquareSides(1)},
    {"GhostedEdgeWithItsTwin",
     [](b2Body* ground) {
         compat::Edge23 edge;
         edge.vertex0 = kGhostBefore;
         edge.vertex1 = kSquare[0];
         edge.vertex2 = kSquare[1];
         edge.vertex3 = kGhostAfter;
         // Both flags are set along with the outer vertices, so the edge has a neighbour at each
         // end. However many fixtures this makes on the body, one segment must be drawn.
         edge.ghosts.hasPrevious = edge.ghosts.hasNext = true;
         compat::CreateEdgeFixture(ground, b2FixtureDef(), edge);
     },
     SquareSides(1)},
    {"OpenChain",
     [](b2Body* ground) {
         b2ChainShape chain;
         // Three vertices make two sides, and no segment leads back from corner 2 to corner 0. The
         // loop rows below pass four vertices and expect the closing side as well.
         compat::CreateChain(chain, kSquare, 3);
         ground->CreateFixture(&chain, 0.0f);
     },
     SquareSides(2)},
    {"TwoSidedChain",
     [](b2Body* ground) {
         compat::CreateChainFixture(ground, b2FixtureDef(), kSquare, 3, compat::GhostFlags(), kGhostBefore,
                                    kGhostAfter);
     },
     SquareSides(2)},
    {"Loop",
     [](b2Body* ground) {
         b2ChainShape loop;
         compat::CreateLoop(loop, kSquare, 4);
         ground->CreateFixture(&loop, 0.0f);
     },
     SquareSides(4)},
    {"TwoSidedLoop", [](b2Body* ground) { compat::CreateLoopFixture(ground, b2FixtureDef(), kSquare, 4); },
     SquareSides(4)},
};

class EdgeDrawing : public testing::TestWithParam<EdgeCase>
{
};

// Each segment once, in the static colour, without end points; the hidden
// twin of a two-sided fixture is not drawn.
TEST_P(EdgeDrawing, SegmentsOnlyAndTwinsHidden)
{
    auto world = MakeWorld();
    RecordingDraw draw;
    compat::SetDebugDraw(world.get(), &draw);
    GetParam().build(StaticBody(*world));
    EXPECT_EQ(Drawn(*world, draw, b2Draw::e_shapeBit), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, EdgeDrawing, testing::ValuesIn(kEdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// ---- shapes, bounding boxes and centres of mass -------------------------------

// Bodies in every state the colours tell apart, with circles, polygons,
// edges and a chain, some of them off their body's origin.
WorldPtr MixedWorld()
{
    // The kinematic body is created last, and OnlyTheFlagsOfTheRegisteredObjectCount relies on
    // that when it picks a body from the world's list.
    auto world = MakeWorld();
    b2Body* ground = StaticBox(*world, b2Vec2(0.0f, -1.0f), 10.0f, 1.0f);
    b2EdgeShape edge;
    compat::SetEdge(edge, b2Vec2(-10.0f, 0.0f), b2Vec2(10.0f, 0.0f));
    ground->CreateFixture(&edge, 0.0f);
    b2ChainShape chain;
    compat::CreateChain(chain, kSquare, 4);
    ground->CreateFixture(&chain, 0.0f);

    b2Body* awake = DynamicBall(*world, b2Vec2(1.0f, 5.0f), 0.5f);
    b2PolygonShape offset;
    // A turned box off the origin and with its own density moves this body's centre of mass away
    // from the ball's centre, so drawing either point in place of the other is noticed.
    offset.SetAsBox(0.3f, 0.2f, b2Vec2(0.7f, 0.1f), 0.4f);
    awake->CreateFixture(&offset, 2.0f);
    awake->SetTransform(b2Vec2(1.0f, 5.0f), 0.7f);

    b2Body* asleep = DynamicBox(*world, b2Vec2(-3.0f, 5.0f));
    asleep->SetAwake(false);
    b2Body* disabled = DynamicBox(*world, b2Vec2(3.0f, 7.0f));
    disabled->SetEnabled(false);
    b2BodyDef kinematic;
    kinematic.type = b2_kinematicBody;
    kinematic.position.Set(-5.0f, 3.0f);
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    circle.m_p.Set(0.2f, -0.1f);
    world->CreateBody(&kinematic)->CreateFixture(&circle, 1.0f);
    return world;
}

// The library's own drawing of the same world, without the points it adds at
// the ends of two-sided edges.
std::vector<DrawCall> LibraryDrawing(b2World& world, uint32 flags)
{
    RecordingDraw draw;
    draw.SetFlags(flags);
    // This sets the library's own draw pointer, apart from the compat registration. It must be
    // cleared before returning, because draw is a local and the world would be left with a
    // dangling pointer.
    world.SetDebugDraw(&draw);
    world.DebugDraw();
    world.SetDebugDraw(nullptr);
    std::vector<DrawCall> calls;
    for (const DrawCall& c : draw.calls)
        if (c.kind != "point")
            calls.push_back(c);
    return calls;
}

struct FlagCase
{
    const char* name;
    uint32 flags;
};

class LibraryParts : public testing::TestWithParam<FlagCase>
{
};

TEST_P(LibraryParts, DrawnExactlyAsTheLibraryDrawsThem)
{
    auto world = MixedWorld();
    // The step moves the awake body, so the drawing is compared for simulated transforms and not
    // just for the ones set by hand.
    Step(*world, 0.25f);
    RecordingDraw draw;
    compat::SetDebugDraw(world.get(), &draw);
    // Captured before LibraryDrawing runs, since that function replaces the world's draw pointer
    // and leaves it null.
    std::vector<DrawCall> ours = Drawn(*world, draw, GetParam().flags);
    // Two empty lists would compare equal, so this keeps the next check from passing when nothing
    // was drawn.
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, LibraryDrawing(*world, GetParam().flags));
}

// AllThree checks more than the single flags do: as the lists are compared in order, the parts
// must also follow each other as they do in the library.
INSTANTIATE_TEST_SUITE_P(
    Flags, LibraryParts,
    testing::Values(FlagCase{"Shapes", b2Draw::e_shapeBit}, FlagCase{"BoundingBoxes", b2Draw::e_aabbBit},
                    FlagCase{"CentresOfMass", b2Draw::e_centerOfMassBit},
                    FlagCase{"AllThree", b2Draw::e_shapeBit | b2Draw::e_aabbBit | b2Draw::e_centerOfMassBit}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// The colour tells static, kinematic, asleep, disabled and awake bodies apart.
TEST(ShapeDrawing, ColoursFollowTheBodyState)
{
    auto world = MakeWorld();
    RecordingDraw draw;
    compat::SetDebugDraw(world.get(), &draw);
    b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 0.0f));
    struct StateCase
    {
        std::function<void()> set;
        b2Color colour;
    };
    // The states build on one another, because the same box goes through all of them in this
    // order. The last row disables a box that is already static and expects the disabled colour,
    // so being disabled outranks the body type.
    const StateCase states[] = {
        {[&] { box->SetType(b2_dynamicBody); box->SetAwake(true); }, b2Color(0.9f, 0.7f, 0.7f)},
        {[&] { box->SetAwake(false); }, b2Color(0.6f, 0.6f, 0.6f)},
        {[&] { box->SetType(b2_kinematicBody); }, b2Color(0.5f, 0.5f, 0.9f)},
        {[&] { box->SetType(b2_staticBody); }, kStaticColour},
        {[&] { box->SetEnabled(false); }, b2Color(0.5f, 0.5f, 0.3f)},
    };
    for (const StateCase& state : states) {
        state.set();
        std::vector<DrawCall> drawn = Drawn(*world, draw, b2Draw::e_shapeBit);
        // The box has one fixture, so one call is expected. The ASSERT also protects the accesses
        // to drawn[0] below.
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].kind, "solid polygon");
        EXPECT_EQ(drawn[0].points.size(), 4u);
        EXPECT_EQ(drawn[0].colour.r, state.colour.r);
        EXPECT_EQ(drawn[0].colour.g, state.colour.g);
        EXPECT_EQ(drawn[0].colour.b, state.colour.b);
    }
}

// ---- the draw object and its flags ----------------------------------------------

TEST(DrawObject, OnlyTheFlagsOfTheRegisteredObjectCount)
{
    auto world = MixedWorld();
    b2Body* a = DynamicBox(*world, b2Vec2(0.0f, 8.0f));
    b2RevoluteJointDef hinge;
    // The world's body list starts with the newest body. That is a, so the next one is the
    // kinematic body MixedWorld made last, and the hinge joins those two.
    hinge.Initialize(world->GetBodyList()->GetNext(), a, b2Vec2(0.0f, 8.0f));
    world->CreateJoint(&hinge);

    RecordingDraw first, second;
    compat::SetDebugDraw(world.get(), &first);
    EXPECT_TRUE(Drawn(*world, first, 0).empty()) << "no flag, nothing drawn";

    std::vector<DrawCall> joints = Drawn(*world, first, b2Draw::e_jointBit);
    EXPECT_EQ(joints.size(), 3u);
    std::vector<DrawCall> pairs = Drawn(*world, first, b2Draw::e_pairBit);
    EXPECT_TRUE(pairs.empty()) << "pairs draw nothing";

    // A new registration takes over, with its own flags: the old object's
    // flags no longer matter and it receives nothing.
    first.SetFlags(b2Draw::e_shapeBit);
    compat::SetDebugDraw(world.get(), &second);
    // Set after the registration on purpose: the flags have to be read when drawing, not copied
    // when the object is registered.
    second.SetFlags(b2Draw::e_jointBit);
    compat::DrawDebugData(world.get());
    // The recorder was left empty by the last Drawn, so any call found here would come from the
    // drawing just above.
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, joints);
}

TEST(DrawObject, AWorldWithoutOneDrawsNothing)
{
    auto world = MixedWorld();
    // First a world that has had no registration at all. There is no recorder to look at yet, so
    // this call only has to return.
    compat::DrawDebugData(world.get());
    RecordingDraw draw;
    // With the shape flag set, an empty result below can only come from the null registration and
    // not from missing flags.
    draw.SetFlags(b2Draw::e_shapeBit);
    compat::SetDebugDraw(world.get(), &draw);
    compat::SetDebugDraw(world.get(), nullptr);
    compat::DrawDebugData(world.get());
    EXPECT_TRUE(draw.calls.empty());
}

} // namespace
