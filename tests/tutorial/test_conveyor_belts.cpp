/*
 * Tests the conveyor scene by stepping it and reading its bodies and contacts. Each belt or tread
 * has a BeltWindow record, reached through its fixture's user data, which gives a surface speed
 * for contact normals inside an angular window. The helpers find fixtures by that record and look
 * up the contact between two of them, and the tests then compare the contact's tangent speed or
 * the bodies' motion with what the record should cause. Each test builds its own scene, so keys
 * held and bodies moved in one do not reach another.
 */
#include "scenes/tutorial/conveyor_belts.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

typedef tamrel_Conveyors Scene;

std::unique_ptr<Scene> NewScene() { return CreateSceneAs<Scene>("Conveyor belts"); }


void RunFrames(Scene* scene, Settings& settings, int frames)
{
    for (int i = 0; i < frames; ++i)
        RunFrame(scene, settings);
}

// The cast is unchecked: it holds as long as user data on this scene's fixtures is either a
// BeltWindow or null. Null marks a fixture that is no belt or tread.
const BeltWindow* Belt(b2Fixture* fixture)
{
    return static_cast<const BeltWindow*>(compat::GetUserData(fixture));
}

// The fixture that carries this record; for a belt, its top side (a belt is
// two chains, and its top side was made first, so it comes last in the
// body's fixture list).
b2Fixture* FixtureWithBelt(Scene* scene, const BeltWindow* belt)
{
    // There is no early exit on a match: later matches replace earlier ones, which leaves the last
    // in the list, or null when no fixture carries the record.
    b2Fixture* found = nullptr;
    for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (Belt(f) == belt)
                found = f;
    return found;
}

b2Body* Trapezoid(Scene* scene) { return FixtureWithBelt(scene, &scene->m_polygonBelt)->GetBody(); }

// The circle and the trapezoid are dynamic too, but their first fixture carries a record, which
// keeps them out. A plain body that a test adds itself would be counted as a box.
std::vector<b2Body*> Boxes(Scene* scene)
{
    std::vector<b2Body*> boxes;
    for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !Belt(b->GetFixtureList()))
            boxes.push_back(b);
    return boxes;
}

// The touching contact between two fixtures, or null.
b2Contact* ContactBetween(b2Fixture* a, b2Fixture* b)
{
    // The list belongs to the whole body, so the fixtures must be compared as well, in both orders
    // because Box2D decides which becomes A. A contact can exist while only the bounding boxes
    // overlap, hence the IsTouching check.
    for (b2ContactEdge* e = a->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (c->IsTouching() && ((c->GetFixtureA() == a && c->GetFixtureB() == b) ||
                                (c->GetFixtureA() == b && c->GetFixtureB() == a)))
            return c;
    }
    return nullptr;
}

// Checks the scene before any step has moved it: places, shapes, materials, and which body holds
// the belts.
TEST(ConveyorBelts, WorldAsBuilt)
{
    std::unique_ptr<Scene> scene = NewScene();
    b2Body* circle = scene->m_circleBody;
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetPosition(), b2Vec2(-5, 10));
    EXPECT_TRUE(circle->IsFixedRotation());
    EXPECT_FALSE(circle->IsSleepingAllowed());
    EXPECT_EQ(circle->GetFixtureList()->GetShape()->m_radius, 2.0f);
    EXPECT_EQ(Belt(circle->GetFixtureList()), &scene->m_circleBelt);

    b2Body* trapezoid = Trapezoid(scene.get());
    EXPECT_EQ(trapezoid->GetPosition(), b2Vec2(5, 10));
    EXPECT_FALSE(trapezoid->IsSleepingAllowed());
    EXPECT_FALSE(trapezoid->IsFixedRotation());
    const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(trapezoid->GetFixtureList()->GetShape());
    ASSERT_EQ(shape->m_count, 4);
    // Two vertices lie on each side of y = 0, so adding their distances from the centre line gives
    // the full width: corners at -2.4 and 2.4 make 4.8.
    float bottomWidth = 0.0f, topWidth = 0.0f;
    for (int i = 0; i < 4; ++i)
        (shape->m_vertices[i].y < 0 ? bottomWidth : topWidth) += std::fabs(shape->m_vertices[i].x);
    EXPECT_FLOAT_EQ(bottomWidth, 4.8f); // wide side down
    EXPECT_FLOAT_EQ(topWidth, 4.0f);
    for (b2Body* body : {circle, trapezoid}) {
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetFriction(), 0.8f);
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 1.0f);
    }

    // The two belts hang on the arena's own static body, not on the ground body.
    b2Fixture* upper = FixtureWithBelt(scene.get(), &scene->m_upperBelt);
    b2Fixture* lower = FixtureWithBelt(scene.get(), &scene->m_lowerBelt);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    b2Body* arena = upper->GetBody();
    EXPECT_EQ(lower->GetBody(), arena);
    EXPECT_NE(arena, scene->m_groundBody);
    EXPECT_EQ(arena->GetType(), b2_staticBody);
    // Only polygons are counted, because the same body also holds the chains of both belts.
    int walls = 0;
    for (b2Fixture* f = arena->GetFixtureList(); f; f = f->GetNext())
        walls += f->GetType() == b2Shape::e_polygon;
    EXPECT_EQ(walls, 4);
    struct Span
    {
        b2Fixture* belt;
        float left, right, middle;
    };
    // With vertices a unit apart, 30 of them cover 29 units: -19 to 10 for the upper belt and -9
    // to 20 for the lower.
    for (const Span& s : {Span{upper, -19, 10, 30}, Span{lower, -9, 20, 20}}) {
        EXPECT_FLOAT_EQ(s.belt->GetFriction(), 0.9f);
        ASSERT_EQ(s.belt->GetType(), b2Shape::e_chain);
        const b2ChainShape* chain = static_cast<const b2ChainShape*>(s.belt->GetShape());
        ASSERT_EQ(chain->m_count, 30);
        float left = 1e9f, right = -1e9f;
        for (int i = 0; i < chain->m_count; ++i) {
            const b2Vec2 v = chain->m_vertices[i];
            left = b2Min(left, v.x);
            right = b2Max(right, v.x);
            // Both belts have the same wave counted from their own left end: the upper is sin(x),
            // the lower sin(x - 10). At its left end each has sin(-19), about -0.15, so the upper
            // belt starts near 29.925 and the lower near 19.925.
            EXPECT_NEAR(v.y, s.middle + 0.5f * std::sin(v.x - (s.left + 19.0f)), 1e-5f);
        }
        EXPECT_EQ(left, s.left);
        EXPECT_EQ(right, s.right);
    }

    std::vector<b2Body*> boxes = Boxes(scene.get());
    ASSERT_EQ(boxes.size(), 25u);
    for (b2Body* box : boxes) {
        // Positions are checked as ranges only: 4 units across, and from 32.5 up to 32.5 + 24 / 6
        // = 36.5, with a little room for rounding.
        const b2Vec2 p = box->GetPosition();
        EXPECT_GE(p.x, -18.5f);
        EXPECT_LE(p.x, -14.5f);
        EXPECT_GE(p.y, 32.5f);
        EXPECT_LE(p.y, 32.5f + 24.0f / 6.0f + 1e-5f);
        EXPECT_FLOAT_EQ(box->GetFixtureList()->GetDensity(), 3.0f);
        EXPECT_FLOAT_EQ(box->GetFixtureList()->GetFriction(), 0.9f);
    }
}

// The windows are open intervals: a normal exactly on a bound gets nothing.
TEST(ConveyorBelts, WindowsAreOpenIntervals)
{
    std::unique_ptr<Scene> scene = NewScene();
    // The tread stands still until a key is pressed. Without a speed set here, normals inside and
    // outside its window would both give 0 and the cases would prove nothing.
    scene->m_circleBelt.tangentSpeed = 5.0f;
    struct Case
    {
        const BeltWindow* belt;
        b2Vec2 normal;
        float speed;
    };
    // This window takes in every direction but straight left, where the angle jumps between +pi
    // and -pi. By the atan2 rule the sign of the zero decides which of the two a normal gets, so
    // both bounds are tried. A tilt of 1e-6 is enough to fall inside, as floats near pi are about
    // 2.4e-7 apart.
    const BeltWindow* all = &scene->m_upperBelt;
    // The tread's window is a quarter turn centred on straight down. (-1, -1) and (1, -1) lie on
    // its bounds, y = -1.001 falls just inside and y = -0.999 just outside.
    const BeltWindow* tread = &scene->m_circleBelt;
    const Case cases[] = {
        {all, b2Vec2(0, 1), 6},
        {all, b2Vec2(1, 0), 6},
        {all, b2Vec2(-1, 1e-6f), 6},
        {all, b2Vec2(-1, -1e-6f), 6},
        {all, b2Vec2(-1, 0.0f), 0},  // +pi
        {all, b2Vec2(-1, -0.0f), 0}, // -pi
        {&scene->m_lowerBelt, b2Vec2(0, 1), -4},
        {&scene->m_lowerBelt, b2Vec2(-1, 0.0f), 0},
        {tread, b2Vec2(0, -1), 5},
        {tread, b2Vec2(-1, -1), 0}, // -0.75 pi
        {tread, b2Vec2(1, -1), 0},  // -0.25 pi
        {tread, b2Vec2(-1, -1.001f), 5},
        {tread, b2Vec2(1, -1.001f), 5},
        {tread, b2Vec2(-1, -0.999f), 0},
        {tread, b2Vec2(1, 0), 0},
        {tread, b2Vec2(0, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << ", " << c.normal.y);
        EXPECT_EQ(c.belt->SpeedFor(c.normal), c.speed);
    }
}

// Height of a belt's line at x (between its vertices, a unit apart).
float BeltHeight(const b2ChainShape* chain, float x)
{
    for (int i = 0; i + 1 < chain->m_count; ++i) {
        b2Vec2 a = chain->m_vertices[i], b = chain->m_vertices[i + 1];
        // A belt's vertices may run in either direction, so the ends are put in order before x is
        // tested against them.
        if (a.x > b.x)
            b2Swap(a, b);
        if (a.x <= x && x <= b.x)
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    // So low that a box beyond the ends never counts as below the belt. It is judged once it comes
    // back under the line.
    return -1e9f; // beyond the belt's ends
}

// Boxes fall on the upper belt, ride it to the right at 6, drop from its
// right end onto the lower belt and ride that to the left at 4, then drop
// to the floor. None passes through a belt.
TEST(ConveyorBelts, BoxesRideTheUpperBeltRightAndTheLowerBeltLeft)
{
    std::unique_ptr<Scene> scene = NewScene();
    Settings settings = WithoutWorldDrawing();
    b2Fixture* upper = FixtureWithBelt(scene.get(), &scene->m_upperBelt);
    b2Fixture* lower = FixtureWithBelt(scene.get(), &scene->m_lowerBelt);
    const b2ChainShape* upperChain = static_cast<const b2ChainShape*>(upper->GetShape());
    const b2ChainShape* lowerChain = static_cast<const b2ChainShape*>(lower->GetShape());
    std::vector<b2Body*> boxes = Boxes(scene.get());

    // What is gathered for one box: whether it has been seen below each belt, and its horizontal
    // velocity summed over the frames in which it touched one, for the averages after the run.
    struct Ride
    {
        bool belowUpper = false, belowLower = false;
        double upperVx = 0, lowerVx = 0;
        int upperSteps = 0, lowerSteps = 0;
    };
    std::vector<Ride> rides(boxes.size());
    for (int frame = 0; frame < 30 * 60; ++frame) {
        RunFrame(scene.get(), settings);
        EXPECT_EQ(scene->m_pointCount, 0);
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            b2Fixture* box = boxes[i]->GetFixtureList();
            const b2Vec2 p = boxes[i]->GetPosition();
            Ride& ride = rides[i];
            if (b2Contact* c = ContactBetween(upper, box)) {
                // The sign of a tangent speed depends on which fixture is A. Box2D puts a chain
                // before a polygon, so the order is checked together with the speed.
                EXPECT_EQ(c->GetFixtureA(), upper);
                EXPECT_EQ(c->GetTangentSpeed(), 6.0f);
                ride.upperVx += boxes[i]->GetLinearVelocity().x;
                ++ride.upperSteps;
            }
            if (b2Contact* c = ContactBetween(lower, box)) {
                EXPECT_EQ(c->GetFixtureA(), lower);
                EXPECT_EQ(c->GetTangentSpeed(), -4.0f);
                ride.lowerVx += boxes[i]->GetLinearVelocity().x;
                ++ride.lowerSteps;
            }
            // Once a box is clearly below a belt it must have left it over an end.
            if (!ride.belowUpper && p.y < BeltHeight(upperChain, p.x) - 1.0f) {
                // Set once, so that only the first frame below the belt is judged; afterwards the
                // box may go anywhere.
                ride.belowUpper = true;
                // The belt ends at x = 10. A box that went over the end and rides back on the
                // lower belt moves about 4 / 60 = 0.07 a frame, so it is first seen under the line
                // just short of 10, well inside the limit of 9.
                EXPECT_GT(p.x, 9.0f) << "fell through the upper belt";
            }
            if (!ride.belowLower && p.y < BeltHeight(lowerChain, p.x) - 1.0f) {
                ride.belowLower = true;
                // The mirror image: this belt ends at x = -9, and the limit leaves a unit of
                // slack.
                EXPECT_LT(p.x, -8.0f) << "fell through the lower belt";
            }
        }
    }
    int upperRiders = 0, lowerRiders = 0, onTheFloor = 0;
    for (size_t i = 0; i < rides.size(); ++i) {
        SCOPED_TRACE(i);
        const Ride& ride = rides[i];
        // Boxes that only brushed the belt are left out, as their average would say little; this
        // also rules out a division by zero. The bound of 3 is half the belt's speed, which leaves
        // room for the time a box needs to be dragged along.
        if (ride.upperSteps > 30) {
            ++upperRiders;
            EXPECT_GT(ride.upperVx / ride.upperSteps, 3.0);
        }
        if (ride.lowerSteps > 30) {
            ++lowerRiders;
            EXPECT_LT(ride.lowerVx / ride.lowerSteps, -2.0);
        }
        // The comparison adds 1 or 0. A height of 5 is far below the lower belt, whose line stays
        // above 19.
        onTheFloor += boxes[i]->GetPosition().y < 5.0f;
    }
    // Some boxes ride on other boxes rather than on a belt; after 30 s most
    // have made the whole trip down to the floor.
    EXPECT_GE(upperRiders, 12);
    EXPECT_GE(lowerRiders, 15);
    EXPECT_GE(onTheFloor, 18);
}

// Held tread keys drive the circle and the trapezoid along the floor at the
// tread speed; releasing the key lets friction stop them.
TEST(ConveyorBelts, TreadKeysDriveAndReleasingStops)
{
    struct Case
    {
        unsigned char key;
        bool circle;
        float speed;
    };
    const Case cases[] = {{'e', true, 5}, {'q', true, -5}, {'d', false, 5}, {'a', false, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::unique_ptr<Scene> scene = NewScene();
        Settings settings = WithoutWorldDrawing();
        b2Body* body = c.circle ? scene->m_circleBody : Trapezoid(scene.get());
        // The body that the key does not drive is watched too, so a key that moved both would
        // fail.
        b2Body* other = c.circle ? Trapezoid(scene.get()) : scene->m_circleBody;
        // Both bodies start at y = 10 and need time to fall and settle. The circle has radius 2,
        // so a centre at 3 puts the floor's surface at 1.
        RunFrames(scene.get(), settings, 90);
        ASSERT_NEAR(body->GetPosition().y, 3.0f, 0.05f) << "resting on the floor";

        scene->Keyboard(c.key);
        // The tread works through friction, which takes time to bring the body up to speed and,
        // after the release, to stop it.
        RunFrames(scene.get(), settings, 50);
        EXPECT_NEAR(body->GetLinearVelocity().x, c.speed, 0.3f);
        EXPECT_NEAR(other->GetLinearVelocity().x, 0.0f, 0.05f);

        scene->KeyboardUp(c.key);
        RunFrames(scene.get(), settings, 60);
        EXPECT_NEAR(body->GetLinearVelocity().x, 0.0f, 0.05f);
    }
}

// Releasing either key of a pair stops the tread although the other key of
// the pair is still held down.
TEST(ConveyorBelts, ReleasingEitherKeyOfAPairStopsTheTread)
{
    struct Case
    {
        unsigned char held, tapped;
        bool circle;
    };
    const Case cases[] = {{'q', 'e', true}, {'e', 'q', true}, {'a', 'd', false}, {'d', 'a', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        std::unique_ptr<Scene> scene = NewScene();
        // These are references into the scene, so the checks below see the speeds as the keys
        // change them.
        const BeltWindow& tread = c.circle ? scene->m_circleBelt : scene->m_polygonBelt;
        const BeltWindow& otherTread = c.circle ? scene->m_polygonBelt : scene->m_circleBelt;
        scene->Keyboard(c.held);
        // Without this check a dead key would pass, since the tread also reads 0 when nothing has
        // happened.
        EXPECT_NE(tread.tangentSpeed, 0.0f);
        scene->Keyboard(c.tapped);
        scene->KeyboardUp(c.tapped);
        EXPECT_EQ(tread.tangentSpeed, 0.0f);
        EXPECT_EQ(otherTread.tangentSpeed, 0.0f);
    }

    std::unique_ptr<Scene> scene = NewScene();
    // None of these may set a tread moving: w belongs to the jump, and capitals are not taken for
    // their small letters.
    for (unsigned char key : {'w', 's', 'x', 'Q', 'E'}) {
        scene->Keyboard(key);
        scene->KeyboardUp(key);
    }
    EXPECT_EQ(scene->m_circleBelt.tangentSpeed, 0.0f);
    EXPECT_EQ(scene->m_polygonBelt.tangentSpeed, 0.0f);
    // In the loop a release followed each press and could have hidden a speed set by a capital.
    // Here the keys stay down while the speeds are read.
    scene->Keyboard('Q');
    scene->Keyboard('D');
    EXPECT_EQ(scene->m_circleBelt.tangentSpeed, 0.0f);
    EXPECT_EQ(scene->m_polygonBelt.tangentSpeed, 0.0f);
}

// Every key-down of w, auto-repeated ones included, adds a jump impulse.
TEST(ConveyorBelts, EachWKeyDownJumpsAgain)
{
    // One press and three, so that impulses which add up can be told from a jump that is merely
    // set.
    for (int presses : {1, 3}) {
        SCOPED_TRACE(presses);
        std::unique_ptr<Scene> scene = NewScene();
        Settings settings = WithoutWorldDrawing();
        RunFrames(scene.get(), settings, 90);
        b2Body* circle = scene->m_circleBody;
        const float before = circle->GetLinearVelocity().y;
        for (int i = 0; i < presses; ++i)
            scene->Keyboard('w');
        scene->KeyboardUp('w');
        // An impulse changes velocity by impulse / mass. A circle of radius 2 and density 1 has a
        // mass of 4 pi, about 12.57, so each press adds about 11.9 and three add about 35.8. No
        // frame runs between the two readings, so gravity has no part in the difference.
        EXPECT_NEAR(circle->GetLinearVelocity().y - before, presses * 150.0f / circle->GetMass(), 1e-3f);
        const float restY = circle->GetPosition().y;
        RunFrames(scene.get(), settings, 20);
        EXPECT_GT(circle->GetPosition().y, restY + 2.0f * presses);
    }
}

// A belt is solid from underneath too: what comes up against it is stopped
// (the circle jumping from the floor, or a box thrown upwards).
TEST(ConveyorBelts, BeltsStopWhatComesUpFromBelow)
{
    for (float x : {-5.0f, 5.0f}) {
        SCOPED_TRACE(x);
        std::unique_ptr<Scene> scene = NewScene();
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(x, 16.0f);
        // The box starts 4 units below the belt's middle line. At 25 units a second it gets there
        // in about 0.16 s, some 10 frames, so the 60 frames below are ample for it to strike.
        bd.linearVelocity.Set(0.0f, 25.0f);
        b2Body* thrown = scene->m_world->CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        thrown->CreateFixture(&box, 1.0f);

        Settings settings = WithoutWorldDrawing();
        float highest = thrown->GetPosition().y;
        for (int i = 0; i < 60; ++i) {
            RunFrame(scene.get(), settings);
            // The highest point is kept rather than the last position, because the box falls back
            // after the hit.
            highest = b2Max(highest, thrown->GetPosition().y);
        }
        // The lower belt runs around y = 20 (within half a unit).
        EXPECT_LT(highest, 20.0f) << "the box went up through the lower belt";
    }

    // Each belt is the same 30 vertices walked both ways, both carrying its record.
    std::unique_ptr<Scene> scene = NewScene();
    for (const BeltWindow* belt : {&scene->m_upperBelt, &scene->m_lowerBelt}) {
        // Collects every fixture that carries the record, where FixtureWithBelt gives only one of
        // the two.
        std::vector<const b2ChainShape*> sides;
        for (b2Fixture* f = FixtureWithBelt(scene.get(), belt)->GetBody()->GetFixtureList(); f; f = f->GetNext())
            if (Belt(f) == belt)
                sides.push_back(static_cast<const b2ChainShape*>(f->GetShape()));
        ASSERT_EQ(sides.size(), 2u);
        ASSERT_EQ(sides[0]->m_count, 30);
        ASSERT_EQ(sides[1]->m_count, 30);
        // Vertex 0 of one side must be vertex 29 of the other. Where Box2D's chains are solid on
        // one side only, the order of the vertices picks that side, so the reversed chain is what
        // blocks things from the other direction.
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(sides[0]->m_vertices[i], sides[1]->m_vertices[29 - i]);
    }
}

// The tread speed applies only where its window faces: the underside. Where
// the circle sits on a belt, belt and tread speeds add up.
TEST(ConveyorBelts, TreadActsOnlyThroughTheUndersideAndAddsToABelt)
{
    struct Case
    {
        const char* name;
        b2Vec2 circleAt;
        float trapezoidAngle;
        unsigned char circleKey, trapezoidKey;
        float floorCircle, wallCircle, upperBeltCircle, floorTrapezoid;
    };
    const float none = 1e9f; // that contact must not exist
    // The upper belt gives 6 and the circle's underside adds its own 5 or -5, making 11 or 1.
    // Against the wall the circle touches with its side, outside the window, so q counts on the
    // floor but not there. Upside down, the trapezoid's tread faces up, and d does nothing on the
    // floor.
    const Case cases[] = {
        {"circle on the upper belt, e", b2Vec2(0, 32.1f), 0, 'e', 'd', none, none, 11, 5},
        {"circle on the upper belt, q", b2Vec2(0, 32.1f), 0, 'q', 'a', none, none, 1, -5},
        {"circle on the upper belt, idle", b2Vec2(0, 32.1f), 0, 0, 0, none, none, 6, 0},
        {"circle against the left wall, q; trapezoid upside down", b2Vec2(-16.99f, 3), b2_pi, 'q', 'd', -5, 0, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scene> scene = NewScene();
        Settings settings = WithoutWorldDrawing();
        b2Body* trapezoid = Trapezoid(scene.get());
        // The bodies are set down right at the surfaces they should touch, so ten frames are
        // enough for the contacts to form. The upper belt's line stands at 30 at x = 0, which a
        // circle of radius 2 centred at 32.1 just reaches.
        scene->m_circleBody->SetTransform(c.circleAt, 0);
        trapezoid->SetTransform(b2Vec2(5, 3.05f), c.trapezoidAngle);
        if (c.circleKey)
            scene->Keyboard(c.circleKey);
        if (c.trapezoidKey)
            scene->Keyboard(c.trapezoidKey);
        RunFrames(scene.get(), settings, 10);

        b2Body* arena = FixtureWithBelt(scene.get(), &scene->m_upperBelt)->GetBody();
        // The walls are told apart by their centroids in body coordinates: the floor's is the
        // origin and the left wall's (-20, 20). The comparison is exact, so moving or resizing a
        // wall in the scene means changing these values too.
        b2Fixture* floor = nullptr;
        b2Fixture* leftWall = nullptr;
        for (b2Fixture* f = arena->GetFixtureList(); f; f = f->GetNext()) {
            // The belts' chains hang on the same body, and the cast below is valid for polygons
            // only.
            if (f->GetType() != b2Shape::e_polygon)
                continue;
            const b2Vec2 centroid = static_cast<const b2PolygonShape*>(f->GetShape())->m_centroid;
            if (centroid == b2Vec2(0, 0))
                floor = f;
            if (centroid == b2Vec2(-20, 20))
                leftWall = f;
        }
        ASSERT_NE(floor, nullptr);
        ASSERT_NE(leftWall, nullptr);
        b2Fixture* circle = scene->m_circleBody->GetFixtureList();
        const struct
        {
            b2Fixture *a, *b;
            float speed;
        } contacts[] = {
            {floor, circle, c.floorCircle},
            {leftWall, circle, c.wallCircle},
            {FixtureWithBelt(scene.get(), &scene->m_upperBelt), circle, c.upperBeltCircle},
            {floor, trapezoid->GetFixtureList(), c.floorTrapezoid},
        };
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            b2Contact* contact = ContactBetween(contacts[i].a, contacts[i].b);
            // Here a missing contact is the expected result, and there is no speed to read from
            // it.
            if (contacts[i].speed == none) {
                EXPECT_EQ(contact, nullptr);
                continue;
            }
            ASSERT_NE(contact, nullptr);
            EXPECT_EQ(contact->GetTangentSpeed(), contacts[i].speed);
        }
    }
}

TEST(ConveyorBelts, HelpLineComesBeforeTheBaseLines)
{
    std::unique_ptr<Scene> scene = NewScene();
    Settings settings = WithoutWorldDrawing();
    // The pause makes the base step draw a line of its own, which gives the help line something to
    // come before.
    settings.pause = 1;
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Conveyor belts");
    const std::vector<std::string> lines = log.ScreenLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Use q/w/e to control circle, a/d to control polygon");
    // The text was taken from this same log, so the search finds a call and the pointer is not
    // null. Lines are 15 apart, which puts the next one at 45.
    EXPECT_EQ(log.FindScreenText(lines[0])->y, 30);
    EXPECT_EQ(lines[1], "****PAUSED****");
    EXPECT_EQ(log.FindScreenText(lines[1])->y, 45);
    EXPECT_EQ(lines[2], "Conveyor belts");
}

} // namespace
