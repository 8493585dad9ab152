// Reading: defaults, notes, build order, lookups by name, parse failures.
#include "tests/worldjson/sample_worlds.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

TEST(WorldJsonReader, EmptyRootGivesABareWorldAndTheAutoClearNote)
{
    // With no "autoClearForces" member the flag reads as false, which is what prints the note;
    // warm starting, continuous physics and sub stepping print theirs when they are on.
    ReadResult read = ReadCapturing("{}");
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    EXPECT_EQ(read.output, "Note: world is not set to auto clear forces.\n"
                           "Recreated behaviour may differ from original.\n");
    EXPECT_EQ(world->GetGravity(), b2Vec2(0.0f, 0.0f));
    // A new b2World starts with sleeping, force clearing, warm starting and continuous physics
    // switched on, so these checks show that the reader writes a false for a missing flag instead
    // of leaving the library's value.
    EXPECT_FALSE(world->GetAllowSleeping());
    EXPECT_FALSE(world->GetAutoClearForces());
    EXPECT_FALSE(world->GetWarmStarting());
    EXPECT_FALSE(world->GetContinuousPhysics());
    EXPECT_FALSE(world->GetSubStepping());
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_TRUE(read.problems.empty());
}

// One document and the exact text reading it must print; an empty output means that not even the
// closing line appears.
struct NotesCase
{
    const char* document;
    const char* output;
};

TEST(WorldJsonReader, FlagNotesInOrderWithOneClosingLine)
{
    // The first and last cases hold several notes but the closing line once, after the last note.
    // "autoClearForces" counts the other way round from the other flags: its note comes when it is
    // false or missing, so the last case, which omits it, starts with that note.
    const NotesCase cases[] = {
        {"{\"autoClearForces\": true, \"warmStarting\": true, \"continuousPhysics\": true}",
         "Note: world is set to use warm starting.\n"
         "Note: world is set to use continuous physics.\n"
         "Recreated behaviour may differ from original.\n"},
        {"{\"autoClearForces\": true}", ""},
        {"{\"autoClearForces\": true, \"subStepping\": true}",
         "Note: world is set to use sub stepping.\nRecreated behaviour may differ from original.\n"},
        {"{\"warmStarting\": true, \"continuousPhysics\": true, \"subStepping\": true}",
         "Note: world is not set to auto clear forces.\n"
         "Note: world is set to use warm starting.\n"
         "Note: world is set to use continuous physics.\n"
         "Note: world is set to use sub stepping.\n"
         "Recreated behaviour may differ from original.\n"},
    };
    for (const NotesCase& c : cases) {
        ReadResult read = ReadCapturing(c.document);
        WorldPtr world(read.world);
        ASSERT_TRUE(world) << c.document;
        EXPECT_EQ(read.output, c.output) << c.document;
    }
}

// Two kinds of default meet here. The missing "awake" flag reads as false, while sleeping allowed,
// active and gravity scale 1 are the values a b2BodyDef starts with. The mass is 1 although no
// fixture or mass is given, because Box2D does not leave a dynamic body without mass.
TEST(WorldJsonReader, BodyWithOnlyItsTypeIsAnAsleepUnitMassAtTheOrigin)
{
    ReadResult read = ReadCapturing("{\"autoClearForces\": true, \"body\": [{\"type\": 2}]}");
    WorldPtr world(read.world);
    // The ASSERT form ends the test on a mismatch, which keeps the indexing below from running
    // past an empty vector.
    ASSERT_EQ(read.bodies.size(), 1u);
    b2Body* body = read.bodies[0];
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_FALSE(body->IsAwake());
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_TRUE(body->IsSleepingAllowed());
    EXPECT_TRUE(compat::IsActive(body));
    EXPECT_EQ(body->GetGravityScale(), 1.0f);
    EXPECT_EQ(read.output, "");
}

// Friction is the default to watch: a b2FixtureDef starts at 0.2, yet a fixture without the member
// must read as 0. The filter does follow Box2D: category 1, all sixteen mask bits set, group 0.
TEST(WorldJsonReader, FixtureDefaultsAreZeroFrictionAndTheDefaultFilter)
{
    ReadResult read = ReadCapturing("{\"body\": [{\"type\": 2, \"fixture\": [{\"circle\": {\"radius\": 0.5}}]}]}");
    WorldPtr world(read.world);
    ASSERT_EQ(read.bodies.size(), 1u);
    std::vector<b2Fixture*> fixtures = Fixtures(read.bodies[0]);
    ASSERT_EQ(fixtures.size(), 1u);
    b2Fixture* fixture = fixtures[0];
    EXPECT_EQ(fixture->GetFriction(), 0.0f);
    EXPECT_EQ(fixture->GetRestitution(), 0.0f);
    EXPECT_EQ(fixture->GetDensity(), 0.0f);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
    const b2CircleShape* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
    EXPECT_EQ(circle->m_radius, 0.5f);
    EXPECT_EQ(circle->m_p, b2Vec2(0.0f, 0.0f));
}

TEST(WorldJsonReader, DecodersTable)
{
    // Floats may come as plain numbers or as eight hex digits holding the bits of an IEEE 754
    // single. "3F000000" has exponent field 126 and no fraction bits, so it is 2 to the power 126
    // - 127, or 0.5. "short" has seven digits and "bad" ends in a letter that is no hex digit.
    Json::Value value = ParseJson(R"({
        "int": 3, "real": 0.25, "hex": "3F000000", "lower": "3f000000", "short": "3F00000",
        "bad": "3F00000G", "bool": true, "null": null, "array": [1],
        "zero": 0, "vec": {"x": "C0000000", "y": 1}, "list": {"x": [0, "3F800000"], "y": [2.5, 0]}})");
    // The fallback passed in is 7, which none of the readable members hold, so a 7 proves the
    // fallback was taken and not a zero. A bool converts to a number, whereas null, an array and
    // malformed hex text count as no value.
    struct { const char* key; float expected; } floats[] = {
        {"int", 3.0f}, {"real", 0.25f}, {"hex", 0.5f}, {"lower", 0.5f}, {"bool", 1.0f},
        {"null", 7.0f}, {"missing", 7.0f}, {"array", 7.0f}, {"short", 7.0f}, {"bad", 7.0f},
    };
    for (const auto& c : floats)
        EXPECT_EQ(Sorvex::jsonToFloat(c.key, value, 7.0f), c.expected) << c.key;
    // A plain 0 in place of the object is a value in its own right, the zero vector; only a
    // missing member gives the fallback (5, 5). Index -1 reads "x" and "y" as single values, and
    // an index from 0 up picks that element from two parallel arrays.
    EXPECT_EQ(Sorvex::jsonToVec("zero", value, -1, b2Vec2(5.0f, 5.0f)), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(Sorvex::jsonToVec("missing", value, -1, b2Vec2(5.0f, 5.0f)), b2Vec2(5.0f, 5.0f));
    // Each component is decoded by itself, so hex and number can be mixed in one vector: C0000000
    // has the sign bit set and exponent field 128, giving -2, beside a plain 1.
    EXPECT_EQ(Sorvex::jsonToVec("vec", value, -1, b2Vec2(5.0f, 5.0f)), b2Vec2(-2.0f, 1.0f));
    EXPECT_EQ(Sorvex::jsonToVec("list", value, 0, b2Vec2(5.0f, 5.0f)), b2Vec2(0.0f, 2.5f));
    EXPECT_EQ(Sorvex::jsonToVec("list", value, 1, b2Vec2(5.0f, 5.0f)), b2Vec2(1.0f, 0.0f));
    // Both arrays hold two elements, so index 2 lies past their end. Each component then becomes 0
    // and the fallback (5, 5) is not used, because the member itself is there.
    EXPECT_EQ(Sorvex::jsonToVec("list", value, 2, b2Vec2(5.0f, 5.0f)), b2Vec2(0.0f, 0.0f));
    // Sign bit set, exponent field 130 and a fraction of 0.25 make -(1.25 * 8) = -10.
    EXPECT_EQ(Sorvex::hexToFloat("C1200000"), -10.0f);
    // A NaN is unequal even to itself, so the bits are compared; they also show that the low
    // payload bit survives the decoding.
    EXPECT_EQ(Bits(Sorvex::hexToFloat("7FC00001")), 0x7FC00001u);
    EXPECT_EQ(Sorvex::hexToFloat(""), 0.0f);
}

TEST(WorldJsonReader, PrismaticAxisFromTheOlderKey)
{
    // The first joint has only the older key and the second has both with different axes, which
    // shows that "localAxis1" is a fallback and "localAxisA" wins. Box2D normalises the axis of a
    // prismatic joint; these have length 1 already, so exact comparison holds.
    const char* document = R"({"body": [{"type": 0}, {"type": 2, "fixture": [{"density": 1,
        "circle": {"radius": 0.5}}]}], "joint": [
        {"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxis1": {"x": 0, "y": 1}},
        {"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 1, "y": 0}, "localAxis1": {"x": 0, "y": 1}}]})";
    ReadResult read = ReadCapturing(document);
    WorldPtr world(read.world);
    ASSERT_EQ(read.joints.size(), 2u);
    EXPECT_EQ(static_cast<b2PrismaticJoint*>(read.joints[0])->GetLocalAxisA(), b2Vec2(0.0f, 1.0f));
    EXPECT_EQ(static_cast<b2PrismaticJoint*>(read.joints[1])->GetLocalAxisA(), b2Vec2(1.0f, 0.0f));
}

TEST(WorldJsonReader, JointsWithBodyIndicesOutsideTheBodiesReadAreSkippedInPlace)
{
    // With two bodies the valid indices are 0 and 1, so -1 and 2 test both sides of the range. The
    // third joint has good indices but a type the reader does not create. Only the last can be
    // built.
    const char* document = R"({"body": [{"type": 0}, {"type": 2}], "joint": [
        {"type": "weld", "bodyA": -1, "bodyB": 1},
        {"type": "weld", "bodyA": 0, "bodyB": 2},
        {"type": "motor", "bodyA": 0, "bodyB": 1},
        {"type": "weld", "bodyA": 0, "bodyB": 1}]})";
    ReadResult read = ReadCapturing(document);
    WorldPtr world(read.world);
    ASSERT_EQ(read.joints.size(), 4u);
    // A skipped joint leaves a null pointer in its slot, so later joints keep their index; code
    // walking this vector has to check for null.
    EXPECT_EQ(read.joints[0], nullptr);
    EXPECT_EQ(read.joints[1], nullptr);
    EXPECT_EQ(read.joints[2], nullptr);
    ASSERT_NE(read.joints[3], nullptr);
    EXPECT_EQ(read.joints[3]->GetType(), e_weldJoint);
    EXPECT_EQ(world->GetJointCount(), 1);
    // Printed, and listed for the caller (test_reported_skips.cpp).
    EXPECT_EQ(read.problems.size(), 3u);
}

TEST(WorldJsonReader, NullElementStopsItsArray)
{
    // Each array has a readable element after its null, or none before it in the case of "joint".
    // The stop affects just the array holding the null: the fixture with radius 2 is lost, yet the
    // body that owns it is kept.
    const char* document = R"({"body": [{"type": 2, "fixture": [{"circle": {"radius": 1}}, null,
        {"circle": {"radius": 2}}]}, null, {"type": 1}], "joint": [null, {"type": "weld"}]})";
    ReadResult read = ReadCapturing(document);
    WorldPtr world(read.world);
    ASSERT_EQ(read.bodies.size(), 1u);
    EXPECT_EQ(Fixtures(read.bodies[0]).size(), 1u);
    EXPECT_TRUE(read.joints.empty());
    EXPECT_EQ(world->GetBodyCount(), 1);
}

TEST(WorldJsonReader, GearJointsAreCreatedAfterTheOthers)
{
    // The gear is written first but names joints 0 and 1 as its parts, and Box2D needs both to
    // exist before it can create a gear joint. The two indices therefore count joints in the order
    // they are created, with gears moved to the end, and not by position in the document: 0 is
    // "first" and 1 is "second".
    const char* document = R"({"body": [{"type": 0},
        {"type": 2, "fixture": [{"density": 1, "circle": {"radius": 0.5}}]},
        {"type": 2, "position": {"x": 3, "y": 0}, "fixture": [{"density": 1, "circle": {"radius": 0.5}}]}],
        "joint": [
        {"type": "gear", "bodyA": 1, "bodyB": 2, "joint1": 0, "joint2": 1, "ratio": 2.0, "name": "gear"},
        {"type": "revolute", "bodyA": 0, "bodyB": 1, "name": "first"},
        {"type": "revolute", "bodyA": 0, "bodyB": 2, "anchorA": {"x": 3, "y": 0}, "name": "second"}]})";
    Sorvex reader(true);
    // Reading through a reader the test owns keeps its name maps alive for the lookups below.
    ReadResult read = ReadCapturing(reader, document);
    WorldPtr world(read.world);
    ASSERT_EQ(read.joints.size(), 3u);
    EXPECT_EQ(read.joints[0], reader.getJointByName("first"));
    EXPECT_EQ(read.joints[1], reader.getJointByName("second"));
    ASSERT_EQ(read.joints[2], reader.getJointByName("gear"));
    b2GearJoint* gear = static_cast<b2GearJoint*>(read.joints[2]);
    EXPECT_EQ(gear->GetJoint1(), read.joints[0]);
    EXPECT_EQ(gear->GetJoint2(), read.joints[1]);
    EXPECT_EQ(gear->GetRatio(), 2.0f);
}

TEST(WorldJsonReader, WeldReferenceAngleIsZeroAndMouseTargetIsRestored)
{
    const char* document = R"({"body": [{"type": 0},
        {"type": 2, "position": {"x": 1, "y": 2}, "fixture": [{"density": 1, "circle": {"radius": 0.5}}]},
        {"type": 2, "fixture": [{"density": 1, "circle": {"radius": 0.5}}]}],
        "joint": [
        {"type": "weld", "bodyA": 1, "bodyB": 2, "refAngle": 0.5},
        {"type": "mouse", "bodyA": 0, "bodyB": 1, "anchorB": {"x": 1.5, "y": 2}, "target": {"x": 4, "y": 5},
         "maxForce": 100, "frequency": 5, "dampingRatio": 0.7}]})";
    ReadResult read = ReadCapturing(document);
    WorldPtr world(read.world);
    ASSERT_EQ(read.joints.size(), 2u);
    // The document gives 0.5 for this joint, yet the angle must read back as 0: "refAngle" has no
    // effect on a weld joint, and this check holds that behaviour in place.
    EXPECT_EQ(static_cast<b2WeldJoint*>(read.joints[0])->GetReferenceAngle(), 0.0f);
    b2MouseJoint* mouse = static_cast<b2MouseJoint*>(read.joints[1]);
    // Box2D fixes a mouse joint's grab point on the body from the target it is created with.
    // Creating it at (4, 5) would put the anchor there too, so having the anchor at (1.5, 2) and
    // the target at (4, 5) takes two steps: create at "anchorB", then move the target.
    EXPECT_EQ(mouse->GetTarget(), b2Vec2(4.0f, 5.0f));
    EXPECT_EQ(mouse->GetAnchorB(), b2Vec2(1.5f, 2.0f));
    EXPECT_EQ(mouse->GetMaxForce(), 100.0f);
    float hz = 0.0f, zeta = 0.0f;
    // The joint holds stiffness and damping, which depend on the masses of its bodies, so they are
    // turned back into frequency and damping ratio for comparison. The trip there and back rounds,
    // hence the tolerance.
    compat::LinearSpringToHz(mouse->GetStiffness(), mouse->GetDamping(), mouse->GetBodyA(), mouse->GetBodyB(), hz,
                             zeta);
    EXPECT_NEAR(hz, 5.0f, 1e-4f);
    EXPECT_NEAR(zeta, 0.7f, 1e-4f);
}

TEST(WorldJsonReader, ReadingTwiceGivesTwoWorldsAndOnlyTheLastInTheVectors)
{
    const char* document = R"({"body": [{"type": 0, "name": "ground"}, {"type": 2}],
        "joint": [{"type": "weld", "bodyA": 0, "bodyB": 1}]})";
    Sorvex reader(true);
    ReadResult first = ReadCapturing(reader, document);
    ReadResult second = ReadCapturing(reader, document);
    WorldPtr a(first.world), b(second.world);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    ASSERT_EQ(second.bodies.size(), 2u);
    ASSERT_EQ(second.joints.size(), 1u);
    // The body and joint vectors are replaced by each read, so nothing in them may point into the
    // first world.
    for (b2Body* body : second.bodies)
        EXPECT_EQ(body->GetWorld(), b.get());
    EXPECT_EQ(second.joints[0]->GetBodyA()->GetWorld(), b.get());
    // Both grounds keep their names; the maps are not emptied by a read.
    std::vector<b2Body*> grounds;
    // One "ground" from each world: after a second read a lookup by name can return a body of the
    // earlier world, so that world must outlive any use of the result.
    EXPECT_EQ(reader.getBodiesByName("ground", grounds), 2);
    a->Step(1.0f / 60.0f, 8, 3);
    // Box2D puts a new body at the head of the world's list, so the one after the head is the
    // first body read, the ground.
    EXPECT_EQ(b->GetBodyList()->GetNext()->GetPosition(), b2Vec2(0.0f, 0.0f));
}

TEST(WorldJsonReader, LookupsByName)
{
    const char* document = R"({"body": [
        {"type": 2, "name": "wheel", "fixture": [{"name": "rim", "circle": {"radius": 1}}]},
        {"type": 2, "name": "wheel"}, {"type": 2, "name": "Wheel"}, {"type": 2, "name": "wheel"},
        {"type": 2, "name": ""}],
        "joint": [{"type": "weld", "bodyA": 0, "bodyB": 1, "name": "hinge"}]})";
    Sorvex reader(true);
    ReadResult read = ReadCapturing(reader, document);
    WorldPtr world(read.world);
    ASSERT_EQ(read.bodies.size(), 5u);

    // Two entries are put in the vector beforehand to show that a lookup appends and does not
    // clear what the caller passed.
    b2Body* placeholder[2] = {read.bodies[4], read.bodies[4]};
    std::vector<b2Body*> found(placeholder, placeholder + 2);
    // The result is the size of the vector afterwards, not the number of matches: 2 entries
    // already there plus bodies 0, 1 and 3 make 5.
    EXPECT_EQ(reader.getBodiesByName("wheel", found), 5);
    EXPECT_EQ(std::count(found.begin(), found.end(), read.bodies[0]), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), read.bodies[3]), 1);
    b2Body* first = reader.getBodyByName("wheel");
    EXPECT_TRUE(first == read.bodies[0] || first == read.bodies[1] || first == read.bodies[3]);
    // Among bodies sharing a name the single lookup gives the one at the lowest address, which
    // need not be the first in the document. The search starts at begin() + 2 to pass over the two
    // placeholders.
    EXPECT_EQ(first, *std::min_element(found.begin() + 2, found.end()));
    EXPECT_EQ(reader.getBodyByName("Wheel"), read.bodies[2]);
    // Names match by case and as a whole: neither another spelling nor the prefix "whee" finds
    // anything.
    EXPECT_EQ(reader.getBodyByName("WHEEL"), nullptr);
    EXPECT_EQ(reader.getBodyByName("whee"), nullptr);
    EXPECT_EQ(reader.getBodyByName(""), nullptr) << "an empty name is no name";
    EXPECT_EQ(reader.getBodyName(read.bodies[2]), "Wheel");

    EXPECT_EQ(reader.getFixtureByName("rim"), Fixtures(read.bodies[0])[0]);
    std::vector<b2Fixture*> fixtures;
    EXPECT_EQ(reader.getFixturesByName("rim", fixtures), 1);
    EXPECT_EQ(reader.getJointByName("hinge"), read.joints[0]);
    std::vector<b2Joint*> joints;
    EXPECT_EQ(reader.getJointsByName("none", joints), 0);
}

TEST(WorldJsonReader, ParseFailuresAreReportedAndGiveNoWorld)
{
    ReadResult read = ReadCapturing("{\"body\": [");
    EXPECT_EQ(read.world, nullptr);
    // rfind with position 0 can match only at the start, so this is a test for a prefix; the rest
    // of the message is JsonCpp's wording and is left open.
    EXPECT_EQ(read.output.rfind("Failed to parse string\n* Line 1, Column", 0), 0u) << read.output;

    // 5000 nested arrays go past JsonCpp's depth limit, which it signals by throwing. The reader
    // has to turn that into the same kind of report and a null world, without letting the
    // exception out.
    std::string deep(5000, '[');
    read = ReadCapturing(deep);
    EXPECT_EQ(read.world, nullptr);
    EXPECT_EQ(read.output.rfind("Failed to parse string\n", 0), 0u) << read.output;
}

// A text moved into the reader is freed once it is parsed (the world is
// built without it); one passed as it is stays the caller's. Both read the
// same world.
TEST(WorldJsonReader, TextMovedInIsFreedAndReadsTheSameWorld)
{
    Sorvex names(false);
    WorldPtr original(BuildEveryKindWorld(names));
    // The hex form keeps the exact bits of each float, so the texts of the two worlds compared
    // below differ if even one bit was read differently.
    const std::string document = names.writeToString(original.get());

    Sorvex kept(false);
    std::string text = document;
    WorldPtr fromKept;
    CaptureStdout([&] { fromKept.reset(kept.readFromString(text)); });
    ASSERT_TRUE(fromKept);
    EXPECT_EQ(text, document);

    Sorvex moved(false);
    WorldPtr fromMoved;
    CaptureStdout([&] { fromMoved.reset(moved.readFromString(std::move(text))); });
    ASSERT_TRUE(fromMoved);
    EXPECT_TRUE(text.empty());
    // An empty string may still hold its old buffer, so the capacity is checked as well: only
    // below the document's size has the memory really been given back.
    EXPECT_LT(text.capacity(), document.size());
    EXPECT_EQ(Sorvex(false).writeToString(fromMoved.get()), Sorvex(false).writeToString(fromKept.get()));
    EXPECT_EQ(moved.getReadProblems(), kept.getReadProblems());

    // Freed as well when it does not parse; the messages were taken first.
    text = "{\"body\": [" + std::string(100, ' ');
    b2World* none = nullptr;
    std::string output = CaptureStdout([&] { none = moved.readFromString(std::move(text)); });
    EXPECT_EQ(none, nullptr);
    // The opening {"body": [ is 10 characters long and 100 spaces follow, so the text ends after
    // column 110 and the error lies at column 111. Working out that position needs the text, so it
    // has to be still there when the message is made.
    EXPECT_EQ(output.rfind("Failed to parse string\n* Line 1, Column 111", 0), 0u) << output;
    EXPECT_TRUE(text.empty());
}

// Members the format does not know change nothing, however many there are
// (the reader indexes up to 32 members of an object and asks JsonCpp about
// larger ones), however long their names, and when their names have the
// length of a key the reader asks for.
TEST(WorldJsonReader, UnknownMembersChangeNothing)
{
    // Puts the extra members at the front of four objects at once: the body, its position, the
    // fixture and the circle. A known member follows each time, so a non-empty extra must end with
    // a comma.
    auto body = [](const std::string& extra) {
        return "{\"autoClearForces\": true, \"body\": [{" + extra +
               "\"type\": 2, \"angle\": \"3F000000\", \"awake\": true, \"position\": {" + extra +
               "\"x\": 1, \"y\": \"40000000\"}, \"fixture\": [{" + extra + "\"density\": 2, \"friction\": 0.5, "
               "\"circle\": {" + extra + "\"radius\": 0.25, \"center\": {\"x\": 1, \"y\": 0}}}]}]}";
    };
    // 40 extra members take each of the four objects past the 32 the reader indexes, so its other
    // way of finding members is used.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "\"extra" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    // Same lengths as "type", "angle", "awake", "position", "density",
    // "friction", "radius", "x" and "y", sorted after them.
    const std::string sameLength = "\"typf\": 9, \"anglf\": 9, \"awakf\": false, \"positioo\": 9, "
                                   "\"densitz\": 9, \"frictioo\": 9, \"radiut\": 9, \"z\": 9, ";
    const std::string longName = "\"" + std::string(40, 'k') + "\": 9, \"" + std::string(32, 'a') + "\": 9, ";

    ReadResult plain = ReadCapturing(body(""));
    WorldPtr plainWorld(plain.world);
    ASSERT_EQ(plain.bodies.size(), 1u);
    // The plain document is checked against known values first; otherwise the comparisons below
    // could agree on a result that is wrong in all of them.
    EXPECT_EQ(plain.bodies[0]->GetAngle(), 0.5f);
    EXPECT_EQ(plain.bodies[0]->GetPosition(), b2Vec2(1.0f, 2.0f));
    ASSERT_EQ(Fixtures(plain.bodies[0]).size(), 1u);
    EXPECT_EQ(Fixtures(plain.bodies[0])[0]->GetShape()->m_radius, 0.25f);
    const std::string expected = Sorvex(false).writeToString(plainWorld.get());

    // The sets are tried one by one and then together, which gives 50 unknown members per object.
    // A misread would show in the text: taking "awakf" for "awake", for instance, would put the
    // body to sleep.
    for (const std::string& extra : {many, sameLength, longName, many + sameLength + longName}) {
        ReadResult read = ReadCapturing(body(extra));
        WorldPtr world(read.world);
        ASSERT_TRUE(world) << extra;
        EXPECT_TRUE(read.problems.empty()) << extra;
        EXPECT_EQ(Sorvex(false).writeToString(world.get()), expected) << extra;
    }
}

// An array built in code can have gaps (value[2] set, value[1] never): a
// gap reads as the null element it stands for, so reading stops there. (In
// a vertex list it is a missing component: test_null_members.cpp.)
TEST(WorldJsonReader, GapInAnArrayBuiltInCodeStopsItLikeANull)
{
    Json::Value root;
    root["autoClearForces"] = true;
    root["body"][0]["type"] = 2;
    // Assigning index 2 makes the array's size 3 with no element stored at 1. Parsed text cannot
    // produce this, so the value is handed straight to j2b2World.
    root["body"][2]["type"] = 1;
    root["body"][0]["fixture"][0]["circle"]["radius"] = 0.5;
    root["body"][0]["fixture"][2]["circle"]["radius"] = 1.0;
    Sorvex reader(true);
    WorldPtr world;
    CaptureStdout([&] { world.reset(reader.j2b2World(root)); });
    ASSERT_TRUE(world);
    ASSERT_EQ(reader.readBodies().size(), 1u);
    EXPECT_EQ(reader.readBodies()[0]->GetType(), b2_dynamicBody);
    std::vector<b2Fixture*> fixtures = Fixtures(reader.readBodies()[0]);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(fixtures[0]->GetShape()->m_radius, 0.5f);
}

TEST(WorldJsonReader, FileFailuresAreReported)
{
    Sorvex reader(true);
    b2World* world = nullptr;
    std::string output = CaptureStdout([&] { world = reader.readFromFile("no/such/folder/world.json"); });
    EXPECT_EQ(world, nullptr);
    EXPECT_EQ(output, "Could not open file no/such/folder/world.json for reading\n");
    EXPECT_EQ(reader.readFromFile(nullptr), nullptr);

    // Only regular files are read: a folder, a device (/dev/zero would never
    // end; the tool's test tries that one) or a pipe (which would wait for a
    // writer) is refused at once.
    std::string folder = testing::TempDir() + "worldjson_folder";
    // The results of mkdir and mkfifo are not checked, so a folder or pipe left by an earlier run
    // that was cut short is simply used again.
    mkdir(folder.c_str(), 0755);
    std::string fifo = testing::TempDir() + "worldjson_fifo";
    mkfifo(fifo.c_str(), 0644);
    const std::pair<std::string, const char*> refused[] = {
        {folder, "a folder"}, {"/dev/null", "a device"}, {fifo, "a pipe"}};
    // The type has to be found out before the file is opened for reading in the usual way: opening
    // a pipe that has no writer blocks, and this loop would hang instead of failing.
    for (const auto& entry : refused) {
        output = CaptureStdout([&] { world = reader.readFromFile(entry.first.c_str()); });
        EXPECT_EQ(world, nullptr);
        EXPECT_EQ(output, "Could not open file " + entry.first + " for reading: it is " + entry.second +
                              ", not a regular file\n");
    }
    rmdir(folder.c_str());
    std::remove(fifo.c_str());

    std::string path = testing::TempDir() + "worldjson_bad.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(path) << "{ \"gravity\": }";
    output = CaptureStdout([&] { world = reader.readFromFile(path.c_str()); });
    EXPECT_EQ(world, nullptr);
    // In { "gravity": } the closing brace, found where a value should be, is the 14th character.
    EXPECT_EQ(output.rfind("Failed to parse " + path + "\n* Line 1, Column 14", 0), 0u) << output;
    std::remove(path.c_str());
}

TEST(WorldJsonReader, FileWithCommentsIsRead)
{
    std::string path = testing::TempDir() + "worldjson_comments.json";
    // The comment runs to the end of its line, so the brace closing the body has to stand on the
    // next one. Force clearing is on and the other flags are missing, so no note is printed and
    // the output need not be captured.
    std::ofstream(path) << "{\n  \"autoClearForces\" : true,\n  \"body\" : [ { \"type\" : 2 //dynamic\n  } ]\n}\n";
    Sorvex reader(true);
    WorldPtr world(reader.readFromFile(path.c_str()));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->GetBodyCount(), 1);
    EXPECT_EQ(world->GetBodyList()->GetType(), b2_dynamicBody);
    std::remove(path.c_str());
}

} // namespace

namespace {

// The reader gives a dynamic body's fixtures their density after creating
// them all (one mass computation instead of one per fixture); the body must
// end as Box2D leaves it when the fixtures are added one by one, except for
// its velocity: Box2D moves a spinning body's velocity with its centre of
// mass each time the centre moves, while the document holds the velocity of
// the final centre.
TEST(WorldJsonReader, BodyEndsAsIfItsFixturesWereAddedOneByOne)
{
    // The fixtures cover the cases that matter for setting density late: two with mass, a circle
    // of density 0, and a chain, which has a density but adds no mass in Box2D.
    const char* document = R"({"body": [{"type": 2, "awake": true, "angularVelocity": 2,
        "linearVelocity": {"x": 0.5, "y": 0}, "massData-mass": 5, "massData-center": {"x": 0.2, "y": 0.1},
        "massData-I": 10, "fixture": [
        {"density": 1, "circle": {"radius": 0.5, "center": {"x": 1, "y": 0}}},
        {"density": 0, "circle": {"radius": 0.25}},
        {"density": 3, "polygon": {"vertices": {"x": [-1, 0, 0, -1], "y": [0, 0, 1, 1]}}},
        {"density": 2, "chain": {"vertices": {"x": [0, 1, 2], "y": [0, 1, 0]}}}]}]})";
    ReadResult read = ReadCapturing(document);
    WorldPtr world(read.world);
    ASSERT_EQ(read.bodies.size(), 1u);
    b2Body* body = read.bodies[0];

    b2World direct(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.awake = true;
    def.angularVelocity = 2.0f;
    def.linearVelocity.Set(0.5f, 0.0f);
    // The comparison body is built straight through Box2D. It does without the chain, which has no
    // mass, and its mass data is set at the end in any case.
    b2Body* expected = direct.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    circle.m_p.Set(1.0f, 0.0f);
    expected->CreateFixture(&circle, 1.0f);
    circle.m_radius = 0.25f;
    circle.m_p.SetZero();
    expected->CreateFixture(&circle, 0.0f);
    b2Vec2 square[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 1.0f}};
    b2PolygonShape polygon;
    polygon.Set(square, 4);
    expected->CreateFixture(&polygon, 3.0f);
    b2MassData mass{5.0f, b2Vec2(0.2f, 0.1f), 10.0f};
    // This must come after the last fixture: creating a fixture with a density above 0 makes Box2D
    // compute the mass from the shapes again, which would replace these values.
    expected->SetMassData(&mass);

    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.5f, 0.0f));
    // Each move of the centre adds angular velocity cross displacement. Over all the steps the
    // centre goes from (0, 0) to (0.2, 0.1), which at 2 radians per second adds (-0.2, 0.4) and
    // leaves about (0.3, 0.4).
    EXPECT_NE(expected->GetLinearVelocity(), b2Vec2(0.5f, 0.0f)) << "Box2D moves the velocity with the centre";
    EXPECT_EQ(body->GetMass(), expected->GetMass());
    EXPECT_EQ(body->GetLocalCenter(), expected->GetLocalCenter());
    // Box2D stores the inertia about the centre of mass, 10 - 5 * (0.04 + 0.01) = 9.75, and
    // GetInertia adds the difference back, so a wrong mass or centre would show here too.
    EXPECT_EQ(body->GetInertia(), expected->GetInertia());
    std::vector<b2Fixture*> fixtures = Fixtures(body);
    ASSERT_EQ(fixtures.size(), 4u);
    // The newest fixture comes first, so the densities appear in reverse document order: chain 2,
    // polygon 3, small circle 0, first circle 1.
    EXPECT_EQ(fixtures[0]->GetDensity(), 2.0f);
    EXPECT_EQ(fixtures[1]->GetDensity(), 3.0f);
    EXPECT_EQ(fixtures[2]->GetDensity(), 0.0f);
    EXPECT_EQ(fixtures[3]->GetDensity(), 1.0f);
    // The chain's twin fixture must receive the late density as well, not just the fixture in the
    // list.
    EXPECT_EQ(compat::GetTwin(fixtures[0])->GetDensity(), 2.0f);
}

} // namespace
