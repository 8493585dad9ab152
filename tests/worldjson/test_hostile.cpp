// Hostile documents: every object Box2D would reject, or that would poison
// the simulation, is skipped with one line naming it, in place, and the rest
// of the world is built, stepped and written without a fault.
#include "tests/worldjson/sample_worlds.h"

#include <cmath>
#include <memory>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

// Serves bodies, fixtures and joints, and in one test whole documents. The line has no newline at
// its end, because it is compared with the stored problem as it stands and with the output after a
// newline is added.
struct HostileCase
{
    const char* object;  // the hostile object, in the place its kind takes
    const char* line;    // the line the reader prints
};

// A world of a ground, a ball, the case's body (or a body holding the case's
// fixture) and a box; a revolute joint, the case's joint and a weld.
const char* const kBall = R"({"type": 2, "awake": true, "position": {"x": 0, "y": 2},
    "fixture": [{"density": 1, "circle": {"radius": 0.5}}]})";
const char* const kBox = R"({"type": 2, "awake": true, "position": {"x": 3, "y": 2},
    "fixture": [{"density": 1, "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]})";
// Fills place 2 when the case is a joint. It has no fixture, so nothing collides with it.
const char* const kPlainBody = R"({"type": 2, "position": {"x": 6, "y": 2}})";
const char* const kGround = R"({"type": 0, "fixture": [{"edge": {"vertex1": {"x": -20, "y": 0},
    "vertex2": {"x": 20, "y": 0}}}]})";
// Joint 0 pins the ball to the ground at the ball's own position, (0, 2).
const char* const kRevolute = R"({"type": "revolute", "bodyA": 0, "bodyB": 1, "anchorA": {"x": 0, "y": 2}})";
// Joint 2 leaves body 2 out, so it must survive whatever happens to the case's body or joint.
const char* const kWeld = R"({"type": "weld", "bodyA": 1, "bodyB": 3})";
// Filler for place 1 that does use body 2. It fits only worlds where that body is built; otherwise
// this joint is skipped too and prints a second line.
const char* const kPlainJoint = R"({"type": "weld", "bodyA": 2, "bodyB": 3})";

// The places are fixed and the expected lines depend on them: bodies are 0 ground, 1 ball, 2 the
// case, 3 box; joints are 0 revolute, 1 the case, 2 weld, with extras from 3 on. The extra text is
// appended as it is, so it must begin with a comma.
std::string WorldWith(const std::string& body, const std::string& joint, const std::string& extraJoints = "")
{
    return std::string(R"({"gravity": {"x": 0, "y": -10}, "autoClearForces": true, "body": [)") + kGround + "," +
           kBall + "," + body + "," + kBox + R"(], "joint": [)" + kRevolute + "," + joint + "," + kWeld +
           extraJoints + "]}";
}

// Reads the document, checks the line and that everything else was built,
// then steps and writes the world.
void ExpectSkipped(const std::string& document, const std::string& line, size_t skippedBody, size_t skippedJoint,
                   size_t bodyWithFewerFixtures = SIZE_MAX)
{
    // An ASSERT here leaves only this helper, so the caller's loop goes on with its next case; the
    // caller's SCOPED_TRACE names the one that failed.
    ReadResult read = ReadCapturing(document);
    WorldPtr world(read.world);
    ASSERT_TRUE(world) << read.output;
    // Compares the whole output, so a second line, such as one for a joint lost along with its
    // body, fails the case.
    EXPECT_EQ(read.output, line + "\n");
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0], line);

    // A skipped body keeps its place as a null entry, so the list still has four and the indices
    // in joints still point at the right bodies.
    ASSERT_EQ(read.bodies.size(), 4u);
    // Checks both directions at once: the named body must be null and the others must not.
    // SIZE_MAX equals no index, so passing it demands that no body was skipped.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(read.bodies[i] == nullptr, i == skippedBody) << "body " << i;
    // At least three, because the gear tests append one or two more; the loop covers those too.
    ASSERT_GE(read.joints.size(), 3u);
    for (size_t i = 0; i < read.joints.size(); ++i)
        EXPECT_EQ(read.joints[i] == nullptr, i == skippedJoint) << "joint " << i;
    // The case's body lists two fixtures, the hostile one and a good circle, so exactly one may
    // remain.
    if (bodyWithFewerFixtures != SIZE_MAX) {
        ASSERT_NE(read.bodies[bodyWithFewerFixtures], nullptr);
        EXPECT_EQ(Fixtures(read.bodies[bodyWithFewerFixtures]).size(), 1u);
    }

    // One second of simulation gives a bad value that slipped through time to spread over contacts
    // and joints to the other bodies.
    for (int i = 0; i < 60; ++i)
        world->Step(1.0f / 60.0f, 8, 3);
    for (b2Body* body : read.bodies) {
        if (body) {
            EXPECT_TRUE(body->GetPosition().IsValid() && body->GetLinearVelocity().IsValid());
        }
    }
    // The writer has two number forms, chosen by the flag: hex digits for false and plain numbers
    // for true. Both must cope with the world after stepping.
    Sorvex hex(false), numeric(true);
    EXPECT_FALSE(hex.writeToString(world.get()).empty());
    EXPECT_FALSE(numeric.writeToString(world.get()).empty());
}

TEST(WorldJsonHostile, BadBodiesAreSkippedInPlace)
{
    const HostileCase cases[] = {
        {R"({"type": 3})", R"(Skipped body 2: "type" is 3; it must be 0 to 2)"},
        {R"({"type": -1})", R"(Skipped body 2: "type" is -1; it must be 0 to 2)"},
        {R"({"type": "2"})", R"(Skipped body 2: "type" is not an integer)"},
        {R"({"type": 2.5})", R"(Skipped body 2: "type" is not an integer)"},
        {R"({"type": 2, "position": {"x": "7FC00000", "y": 0}})",
         R"(Skipped body 2: "position" is nan; it must be finite)"},
        {R"({"type": 2, "position": {"x": 0, "y": "7F800000"}})",
         R"(Skipped body 2: "position" is inf; it must be finite)"},
        {R"({"type": 2, "position": {"x": 1e300, "y": 0}})",
         R"(Skipped body 2: "position" is inf; it must be finite)"},
        {R"({"type": 2, "angle": "FF800000"})", R"(Skipped body 2: "angle" is -inf; it must be finite)"},
        {R"({"type": 2, "position": "0"})", R"(Skipped body 2: "position" is not a vector)"},
        {R"({"type": 2, "position": 5})", R"(Skipped body 2: "position" is not a vector)"},
        {R"({"type": 2, "position": {"x": [1], "y": 0}})", R"(Skipped body 2: "position" is not a number)"},
        {R"({"type": 2, "angle": "3F80000"})", R"(Skipped body 2: "angle" is "3F80000", not eight hex digits)"},
        {R"({"type": 2, "angle": "3F8000000"})", R"(Skipped body 2: "angle" is "3F8000000", not eight hex digits)"},
        {R"({"type": 2, "angle": "3F80000G"})", R"(Skipped body 2: "angle" is "3F80000G", not eight hex digits)"},
        {R"({"type": 2, "angle": "0x3F800000000000000000000000000000"})",
         R"(Skipped body 2: "angle" is "0x3F80000000000000000000...", not eight hex digits)"},
        {R"({"type": 2, "angularVelocity": {}})", R"(Skipped body 2: "angularVelocity" is not a number)"},
        {R"({"type": 2, "linearVelocity": {"x": 0, "y": "FF800000"}})",
         R"(Skipped body 2: "linearVelocity" is -inf; it must be finite)"},
        {R"({"type": 2, "angularVelocity": "7FC00000"})",
         R"(Skipped body 2: "angularVelocity" is nan; it must be finite)"},
        {R"({"type": 2, "linearDamping": -1})", R"(Skipped body 2: "linearDamping" is -1; it must be 0 to 1e+06)"},
        {R"({"type": 2, "angularDamping": "7FC00000"})",
         R"(Skipped body 2: "angularDamping" is nan; it must be 0 to 1e+06)"},
        {R"({"type": 2, "gravityScale": "7F800000"})",
         R"(Skipped body 2: "gravityScale" is inf; it must be -1e+06 to 1e+06)"},
        {R"({"type": 2, "awake": "yes"})", R"(Skipped body 2: "awake" is not a boolean)"},
        {R"({"type": 2, "bullet": [true]})", R"(Skipped body 2: "bullet" is not a boolean)"},
        {R"({"type": 2, "name": 7})", R"(Skipped body 2: "name" is not a string)"},
        {R"({"type": 2, "fixture": {"circle": {"radius": 1}}})", R"(Skipped body 2: "fixture" is not an array)"},
        {R"({"type": 2, "massData-mass": 2, "massData-center": {"x": 1, "y": 0}, "massData-I": 1})",
         R"(Skipped body 2: "massData-I" leaves no rotational inertia about "massData-center")"},
        {R"({"type": 2, "massData-mass": 0, "massData-center": {"x": 1, "y": 0}, "massData-I": 0.5})",
         R"(Skipped body 2: "massData-I" leaves no rotational inertia about "massData-center")"},
        {R"({"type": 2, "name": "heavy", "massData-mass": "7FC00000"})",
         R"(Skipped body 2 "heavy": "massData-mass" is nan; it must be -1e+18 to 1e+18)"},
        // Null counts as missing only for floats, vectors and vertex lists
        // (test_null_members.cpp); elsewhere it is a value of the wrong type.
        {R"({"type": null})", R"(Skipped body 2: "type" is not an integer)"},
        {R"({"type": 2, "awake": null})", R"(Skipped body 2: "awake" is not a boolean)"},
        {R"({"type": 2, "name": null})", R"(Skipped body 2: "name" is not a string)"},
        {R"(17)", R"(Skipped body 2: it is not an object)"},
        {R"([{"type": 2}])", R"(Skipped body 2: it is not an object)"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.object);
        ExpectSkipped(WorldWith(c.object, kRevolute), c.line, 2, SIZE_MAX);
    }
}

TEST(WorldJsonHostile, JointOnASkippedBodyIsSkippedWithItsOwnLine)
{
    // Two lines are expected here, so ExpectSkipped, which accepts exactly one, does not fit. The
    // filler joint welds bodies 2 and 3 and so depends on the refused body.
    ReadResult read = ReadCapturing(WorldWith(R"({"type": 7})", kPlainJoint));
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    // The body line comes first: joints are resolved against bodies already read, and the joint
    // names the missing body instead of repeating the body's own fault.
    EXPECT_EQ(read.output, "Skipped body 2: \"type\" is 7; it must be 0 to 2\n"
                           "Skipped joint 1: \"bodyA\" is body 2, which was skipped\n");
    ASSERT_EQ(read.joints.size(), 3u);
    EXPECT_EQ(read.joints[1], nullptr);
    // The weld between bodies 1 and 3 has nothing to do with the skipped body and must still be
    // built in its place.
    EXPECT_NE(read.joints[2], nullptr);
}

TEST(WorldJsonHostile, BadFixturesAreSkippedAndTheBodyKeepsTheOthers)
{
    const HostileCase cases[] = {
        {R"({"polygon": {"vertices": {"x": [0, 1, 2, 3, 4, 5, 6, 7, 8], "y": [0, 1, 3, 6, 10, 15, 21, 28, 36]}}})",
         R"(Skipped fixture 0 of body 2: "polygon.vertices" has 9 vertices; 3 to 8 are needed)"},
        {R"({"polygon": {"vertices": {"x": [0, 1], "y": [0, 1]}}})",
         R"(Skipped fixture 0 of body 2: "polygon.vertices" has 2 vertices; 3 to 8 are needed)"},
        {R"({"polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 1, 2]}}})",
         R"(Skipped fixture 0 of body 2: its vertices are collinear, coincide or enclose no area)"},
        {R"({"polygon": {"vertices": {"x": [0, 0.001, 0, 1], "y": [0, 0, 0.001, 1]}}})",
         R"(Skipped fixture 0 of body 2: its vertices are collinear, coincide or enclose no area)"},
        {R"({"polygon": {"vertices": {"x": [0, 0.0001, 0.0002], "y": [0, 0.0002, 0]}}})",
         R"(Skipped fixture 0 of body 2: its vertices are collinear, coincide or enclose no area)"},
        {R"({"polygon": {"vertices": {"x": [0, 1, 0, 1], "y": [0, 0, 1]}}})",
         R"(Skipped fixture 0 of body 2: "polygon.vertices" has 4 x and 3 y values)"},
        {R"({"polygon": {"vertices": {"x": [0, 1, 0], "y": [0, 0, "7FC00000"]}}})",
         R"(Skipped fixture 0 of body 2: "polygon.vertices" is nan; it must be -1e+06 to 1e+06)"},
        {R"({"polygon": {"vertices": [0, 1, 0]}})",
         R"(Skipped fixture 0 of body 2: "polygon.vertices" is missing or not an object of "x" and "y" arrays)"},
        {R"({"polygon": {"vertices": {"x": 0, "y": [0]}}})",
         R"(Skipped fixture 0 of body 2: "polygon.vertices" needs "x" and "y" arrays)"},
        {R"({"polygon": {}})",
         R"(Skipped fixture 0 of body 2: "polygon.vertices" is missing or not an object of "x" and "y" arrays)"},
        {R"({"chain": {"vertices": {"x": [0], "y": [0]}}})",
         R"(Skipped fixture 0 of body 2: "chain.vertices" has 1 vertices; at least 2 are needed)"},
        {R"({"loop": {"vertices": {"x": [0, 1], "y": [0, 0]}}})",
         R"(Skipped fixture 0 of body 2: "loop.vertices" has 2 vertices; at least 3 are needed)"},
        {R"({"chain": {"vertices": {"x": [0, 1, 1.001], "y": [0, 0, 0]}}})",
         R"(Skipped fixture 0 of body 2: consecutive vertices are too close together)"},
        {R"({"loop": {"vertices": {"x": [0, 1, 1, 0.001], "y": [0, 0, 1, 0]}}})",
         R"(Skipped fixture 0 of body 2: consecutive vertices are too close together)"},
        {R"({"chain": {"vertices": {"x": [0, 1], "y": [0, 1]}, "hasPrevVertex": true, "prevVertex": "none"}})",
         R"(Skipped fixture 0 of body 2: "chain.prevVertex" is not a vector)"},
        {R"({"circle": {"radius": -1}})",
         R"(Skipped fixture 0 of body 2: "circle.radius" is -1; it must be 0 to 1e+06)"},
        {R"({"circle": {"radius": "7FC00000"}})",
         R"(Skipped fixture 0 of body 2: "circle.radius" is nan; it must be 0 to 1e+06)"},
        {R"({"circle": {"radius": 1e7}})",
         R"(Skipped fixture 0 of body 2: "circle.radius" is 1e+07; it must be 0 to 1e+06)"},
        {R"({"circle": {"radius": 1, "center": {"x": "inf", "y": 0}}})",
         R"(Skipped fixture 0 of body 2: "circle.center" is "inf", not eight hex digits)"},
        {R"({"edge": {"vertex1": {"x": 1, "y": 1}, "vertex2": {"x": 1, "y": 1}}})",
         R"(Skipped fixture 0 of body 2: the edge's vertices are too close together)"},
        {R"({"edge": {"vertex1": "here", "vertex2": {"x": 1, "y": 1}}})",
         R"(Skipped fixture 0 of body 2: "edge.vertex1" is not a vector)"},
        {R"({"edge": {"vertex1": 0, "vertex2": {"x": 1, "y": 1}, "hasVertex0": true, "vertex0": {"x": "7F800000"}}})",
         R"(Skipped fixture 0 of body 2: "edge.vertex0" is inf; it must be -1e+06 to 1e+06)"},
        {R"({"circle": 3})", R"(Skipped fixture 0 of body 2: "circle" is not an object)"},
        {R"({"density": -1, "circle": {"radius": 1}})",
         R"(Skipped fixture 0 of body 2: "density" is -1; it must be 0 to 1e+18)"},
        {R"({"friction": -0.5, "circle": {"radius": 1}})",
         R"(Skipped fixture 0 of body 2: "friction" is -0.5; it must be 0 to 1e+06)"},
        {R"({"restitution": "FFC00000", "circle": {"radius": 1}})",
         R"(Skipped fixture 0 of body 2: "restitution" is nan; it must be 0 to 1e+06)"},
        {R"({"filter-categoryBits": 70000, "circle": {"radius": 1}})",
         R"(Skipped fixture 0 of body 2: "filter-categoryBits" is 70000; it must be 0 to 65535)"},
        {R"({"filter-groupIndex": -40000, "circle": {"radius": 1}})",
         R"(Skipped fixture 0 of body 2: "filter-groupIndex" is -40000; it must be -32768 to 32767)"},
        {R"({"filter-maskBits": "FFFF", "circle": {"radius": 1}})",
         R"(Skipped fixture 0 of body 2: "filter-maskBits" is not an integer)"},
        {R"({"sensor": "no", "circle": {"radius": 1}})", R"(Skipped fixture 0 of body 2: "sensor" is not a boolean)"},
        {R"({"name": "rim", "circle": {"radius": -2}})",
         R"(Skipped fixture 0 "rim" of body 2: "circle.radius" is -2; it must be 0 to 1e+06)"},
        // A tiny circle far from the body origin: Box2D's own mass
        // computation would leave no inertia about the centre of mass.
        {R"({"density": 1, "circle": {"radius": 0.001, "center": {"x": 1000, "y": 0}}})",
         "Skipped fixture 0 of body 2: its mass would leave body 2 without rotational inertia about its centre of mass"},
        {R"(true)", R"(Skipped fixture 0 of body 2: it is not an object)"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.object);
        std::string body = std::string(R"({"type": 2, "awake": true, "position": {"x": 6, "y": 2}, "fixture": [)") +
                           c.object + R"(, {"density": 1, "circle": {"radius": 0.5}}]})";
        ExpectSkipped(WorldWith(body, kPlainJoint), c.line, SIZE_MAX, SIZE_MAX, 2);
    }
}

TEST(WorldJsonHostile, BadJointsAreSkippedInPlace)
{
    const HostileCase cases[] = {
        {R"({"type": "weld", "bodyA": 2, "bodyB": 2})", R"(Skipped joint 1: "bodyA" and "bodyB" are the same body)"},
        {R"({"type": "weld", "bodyA": "2", "bodyB": 3})", R"(Skipped joint 1: "bodyA" is not an integer)"},
        {R"({"type": "weld", "bodyA": 2, "bodyB": 3, "collideConnected": "yes"})",
         R"(Skipped joint 1: "collideConnected" is not a boolean)"},
        {R"({"type": "prismatic", "bodyA": 2, "bodyB": 3, "localAxisA": {"x": 1, "y": 0},
            "enableLimit": false, "lowerLimit": 2, "upperLimit": 1})",
         R"(Skipped joint 1: "lowerLimit" is above "upperLimit")"},
        {R"({"type": "prismatic", "bodyA": 2, "bodyB": 3, "localAxisA": 0})",
         R"(Skipped joint 1: "localAxisA" has no length)"},
        {R"({"type": "wheel", "bodyA": 2, "bodyB": 3, "localAxisA": {"x": 1e-30, "y": 0}})",
         R"(Skipped joint 1: "localAxisA" has no length)"},
        {R"({"type": "pulley", "bodyA": 2, "bodyB": 3, "lengthA": 1, "lengthB": 1, "ratio": 0})",
         R"(Skipped joint 1: "ratio" is 0 or missing)"},
        {R"({"type": "pulley", "bodyA": 2, "bodyB": 3, "lengthA": 1, "lengthB": 1})",
         R"(Skipped joint 1: "ratio" is 0 or missing)"},
        {R"({"type": "pulley", "bodyA": 2, "bodyB": 3, "lengthA": -1, "lengthB": 1, "ratio": 1})",
         R"(Skipped joint 1: "lengthA" is -1; it must be 0 to 3.40282e+38)"},
        {R"({"type": "revolute", "bodyA": 2, "bodyB": 3, "anchorA": {"x": "7FC00000", "y": 0}})",
         R"(Skipped joint 1: "anchorA" is nan; it must be -1e+06 to 1e+06)"},
        {R"({"type": "revolute", "bodyA": 2, "bodyB": 3, "maxMotorTorque": -5})",
         R"(Skipped joint 1: "maxMotorTorque" is -5; it must be 0 to 1e+18)"},
        {R"({"type": "mouse", "bodyA": 2, "bodyB": 3, "maxForce": -1})",
         R"(Skipped joint 1: "maxForce" is -1; it must be 0 to 1e+18)"},
        {R"({"type": "distance", "bodyA": 2, "bodyB": 3, "length": 1, "frequency": -2})",
         R"(Skipped joint 1: "frequency" is -2; it must be 0 to 1e+06)"},
        {R"({"type": "distance", "bodyA": 2, "bodyB": 3, "length": "7F800000"})",
         R"(Skipped joint 1: "length" is inf; it must be 0 to 1e+06)"},
        {R"({"type": "rope", "bodyA": 2, "bodyB": 3, "maxLength": -1})",
         R"(Skipped joint 1: "maxLength" is -1; it must be 0 to 3.40282e+38)"},
        {R"({"type": "friction", "bodyA": 2, "bodyB": 3, "maxTorque": "7FC00000"})",
         R"(Skipped joint 1: "maxTorque" is nan; it must be 0 to 1e+18)"},
        {R"({"type": "weld", "name": "glue", "bodyA": 2, "bodyB": 2})",
         R"(Skipped joint 1 "glue": "bodyA" and "bodyB" are the same body)"},
        {R"("weld")", R"(Skipped joint 1: it is not an object)"},
        {R"({"type": "weld", "bodyA": null, "bodyB": 3})", R"(Skipped joint 1: "bodyA" is not an integer)"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.object);
        ExpectSkipped(WorldWith(kPlainBody, c.object), c.line, SIZE_MAX, 1);
    }
}

TEST(WorldJsonHostile, BadGearJointsAreSkippedInPlace)
{
    // Joint 1 is a distance joint and joint 2 (the weld) couples nothing;
    // joint 0 is the revolute joint of the ball; the extra prismatic joint
    // has a static body B. The gear joint comes last, at index 4.
    const char* prismaticOnGround =
        R"(, {"type": "prismatic", "bodyA": 1, "bodyB": 0, "localAxisA": {"x": 1, "y": 0}})";
    // Takes place 1 as a sound joint of a type that a gear cannot couple, so the case naming joint
    // 1 is refused for its type and not for being absent.
    const char* distance = R"({"type": "distance", "bodyA": 2, "bodyB": 3, "length": 1})";
    // The indices 9 and -1 fall outside the list on either side. Joint 3 has the right type, but
    // its body B is the static ground, and a gear drives body B of both joints. Joint 0 is valid,
    // so where it appears the fault is in the other member.
    const HostileCase cases[] = {
        {R"({"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": 0, "joint2": 9, "ratio": 1})",
         R"(Skipped joint 4: "joint2" (9) is not the index of a joint read before)"},
        {R"({"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": -1, "joint2": 0, "ratio": 1})",
         R"(Skipped joint 4: "joint1" (-1) is not the index of a joint read before)"},
        {R"({"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": 0, "joint2": 1, "ratio": 1})",
         R"(Skipped joint 4: "joint2" (1) is not a revolute or prismatic joint)"},
        {R"({"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": 3, "joint2": 0, "ratio": 1})",
         R"(Skipped joint 4: "joint1" (3) has a body B that is not dynamic)"},
        {R"({"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": 0, "joint2": 0, "ratio": "7F800000"})",
         R"(Skipped joint 4: "ratio" is inf; it must be -1e+06 to 1e+06)"},
        {R"({"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": 0, "joint2": "1", "ratio": 1})",
         R"(Skipped joint 4: "joint2" is not an integer)"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.object);
        // The prismatic text already starts with the comma WorldWith needs; the one added here
        // separates it from the gear. That puts the prismatic joint at index 3 and the gear at 4.
        std::string extra = std::string(prismaticOnGround) + "," + c.object;
        // Joints 0 to 3 must all be built, which shows that the joints a gear names are left alone
        // when the gear is refused.
        ExpectSkipped(WorldWith(kPlainBody, distance, extra), c.line, SIZE_MAX, 4);
    }
}

TEST(WorldJsonHostile, GearOnASkippedJointIsSkipped)
{
    // Both ends name body 2, so this joint is refused and leaves a null entry at index 1.
    const char* badRevolute = R"({"type": "revolute", "bodyA": 2, "bodyB": 2})";
    // The only extra joint, so its index is 3. Index 1 is within the list and was read before;
    // only the null entry there gives the reader cause to refuse it.
    const char* gear = R"(, {"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": 0, "joint2": 1, "ratio": 1})";
    ReadResult read = ReadCapturing(WorldWith(kPlainBody, badRevolute, gear));
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    // The second line blames the skipped joint, in the order in which the joints were read. With
    // two lines to compare, ExpectSkipped cannot be used.
    EXPECT_EQ(read.output, "Skipped joint 1: \"bodyA\" and \"bodyB\" are the same body\n"
                           "Skipped joint 3: \"joint2\" (1) is a joint that was skipped\n");
    ASSERT_EQ(read.joints.size(), 4u);
    EXPECT_EQ(read.joints[1], nullptr);
    EXPECT_EQ(read.joints[3], nullptr);
    // Of the four joints listed, the revolute joint at 0 and the weld at 2 remain.
    EXPECT_EQ(world->GetJointCount(), 2);
}

TEST(WorldJsonHostile, GearOnAJointWithAnInactiveBodyIsSkipped)
{
    // Box2D solves no joint on an inactive body, and a gear coupled to one
    // then reads a body outside the island (a crash when stepped).
    const char* inactive = R"({"type": 2, "active": false, "position": {"x": 6, "y": 2},
        "fixture": [{"density": 1, "circle": {"radius": 0.5}}]})";
    // Sound by itself: a joint may be attached to an inactive body, and this one has a dynamic
    // body B as a gear requires.
    const char* onInactive = R"({"type": "revolute", "bodyA": 2, "bodyB": 3})";
    const char* gear = R"(, {"type": "gear", "bodyA": 1, "bodyB": 3, "joint1": 0, "joint2": 1, "ratio": 1})";
    // Only the gear at index 3 may be missing. The helper also checks that joint 1, on the
    // inactive body, was built, and then steps the world, which is where a wrongly accepted gear
    // would do harm.
    ExpectSkipped(WorldWith(inactive, onInactive, gear),
                  R"(Skipped joint 3: "joint2" (1) joins a body that is not active)", SIZE_MAX, 3);
}

TEST(WorldJsonHostile, NullShapesAndArraysStillMeanNone)
{
    // Where the format reads null as "none": a shape member (the next one
    // present is used), the arrays, and "localAxisA" (the older key is read).
    ReadResult read = ReadCapturing(R"({"autoClearForces": true, "joint": null, "body": [
        {"type": 2, "fixture": [{"density": 1, "circle": null, "polygon": {"vertices":
            {"x": [0, 1, 0], "y": [0, 0, 1]}}}]},
        {"type": 2, "fixture": null},
        {"type": 0}]})");
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    // No output means the nulls were taken as absent and not reported as values of the wrong type,
    // unlike the null numbers and names in the tables above.
    EXPECT_EQ(read.output, "");
    ASSERT_EQ(read.bodies.size(), 3u);
    ASSERT_EQ(Fixtures(read.bodies[0]).size(), 1u);
    // The polygon shows that the null circle was passed over and the search for a shape went on.
    EXPECT_EQ(Fixtures(read.bodies[0])[0]->GetType(), b2Shape::e_polygon);
    EXPECT_TRUE(Fixtures(read.bodies[1]).empty());

    // The result is reused. The first world is already owned by its WorldPtr, so overwriting the
    // raw pointer loses nothing.
    read = ReadCapturing(R"({"autoClearForces": true, "body": [{"type": 0}, {"type": 2}], "joint": [
        {"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxisA": null, "localAxis1": {"x": 0, "y": 1}}]})");
    WorldPtr prismatic(read.world);
    ASSERT_TRUE(prismatic);
    ASSERT_EQ(read.joints.size(), 1u);
    // Must hold before the cast below, which would otherwise be followed by a call through a null
    // pointer.
    ASSERT_NE(read.joints[0], nullptr) << read.output;
    // The vector (0, 1) already has length 1, so normalizing leaves it unchanged and an exact
    // comparison works.
    EXPECT_EQ(static_cast<b2PrismaticJoint*>(read.joints[0])->GetLocalAxisA(), b2Vec2(0.0f, 1.0f));
}

TEST(WorldJsonHostile, DocumentsThatAreNoWorldGiveNull)
{
    // Here the object is the whole document. These texts parse as JSON, so the refusal comes from
    // the reader's own checks; a fault at this level leaves no world to keep the rest in.
    const HostileCase cases[] = {
        {"[1, 2]", "Skipped world: the document is not a JSON object"},
        {"\"world\"", "Skipped world: the document is not a JSON object"},
        {R"({"gravity": "down"})", R"(Skipped world: "gravity" is not a vector)"},
        {R"({"gravity": {"x": 0, "y": "FFC00000"}})", R"(Skipped world: "gravity" is nan; it must be -1e+06 to 1e+06)"},
        {R"({"allowSleep": {}})", R"(Skipped world: "allowSleep" is not a boolean)"},
        {R"({"body": {"type": 2}})", R"(Skipped world: "body" is not an array)"},
        {R"({"joint": 3})", R"(Skipped world: "joint" is not an array)"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.object);
        // A new reader for each case keeps bodies and problems from an earlier document out of the
        // result.
        Sorvex sorvex(true);
        ReadResult read = ReadCapturing(sorvex, c.object);
        // With no world returned there is nothing to delete, so the raw pointer needs no owner
        // here.
        EXPECT_EQ(read.world, nullptr);
        EXPECT_EQ(read.output, std::string(c.line) + "\n");
        EXPECT_TRUE(read.bodies.empty());
    }
}

TEST(WorldJsonHostile, WrongTypesThroughTheLowLevelEntryPointsDoNotThrow)
{
    Sorvex sorvex(true);
    // One value serves as body, joint and lookup source: "type" is an array, "fixture" a string,
    // and "x" an object whose "y" is an array.
    Json::Value strange = ParseJson(R"({"type": [2], "fixture": "none", "x": {"y": []}})");
    // A member of the wrong type gives the caller's default, here 3.
    EXPECT_EQ(Sorvex::jsonToFloat("type", strange, 3.0f), 3.0f);
    EXPECT_EQ(Sorvex::jsonToVec("fixture", strange, -1, b2Vec2(1.0f, 1.0f)), b2Vec2(1.0f, 1.0f));
    // The result is (0, 0) and not the default (1, 1): "x" is an object, so it passes as a vector,
    // but neither of its components yields a number.
    EXPECT_EQ(Sorvex::jsonToVec("x", strange, 4, b2Vec2(1.0f, 1.0f)), b2Vec2(0.0f, 0.0f));
    Json::Value number(5);
    // Looking up a member in a plain number also gives the default, where JsonCpp's own operator
    // would throw.
    EXPECT_EQ(Sorvex::jsonToFloat("x", number, 2.0f), 2.0f);

    b2World world(b2Vec2(0.0f, -10.0f));
    // These calls bypass readFromString, so no earlier check has looked at the values. Each has to
    // refuse them with null instead of an exception.
    std::string output = CaptureStdout([&] {
        EXPECT_EQ(sorvex.j2b2Body(&world, strange), nullptr);
        EXPECT_EQ(sorvex.j2b2Joint(&world, strange), nullptr);
        EXPECT_EQ(sorvex.j2b2World(Json::Value(3)), nullptr);
    });
    // Looks for a part of the text, since the other two calls may print lines of their own into
    // the same capture.
    EXPECT_NE(output.find("Skipped body 0: \"type\" is not an integer"), std::string::npos) << output;
    // The refused body must not stay behind in the world half built.
    EXPECT_EQ(world.GetBodyCount(), 0);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    // The mass is about 3.14e-6 and the squared distance 1e6. The circle's own share of the
    // inertia, half of 0.001 squared, vanishes in float beside that, so nothing remains once the
    // part due to the distance is taken away.
    Json::Value tinyFar = ParseJson(R"({"density": 1, "circle": {"radius": 0.001, "center": {"x": 1000, "y": 0}}})");
    output = CaptureStdout([&] { EXPECT_EQ(sorvex.j2b2Fixture(body, tinyFar), nullptr); });
    EXPECT_NE(output.find("without rotational inertia"), std::string::npos) << output;
    Json::Value fine = ParseJson(R"({"density": 1, "circle": {"radius": 0.5}})");
    // The same body and reader accept a good fixture right after the refusal, so the failed
    // attempt left both usable.
    EXPECT_NE(sorvex.j2b2Fixture(body, fine), nullptr);
}

} // namespace
