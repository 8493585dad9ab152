// Round trips: a world written and read back holds the same values, and
// documents keep their 2.3 keys when read and written again.
#include "tests/worldjson/sample_worlds.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

// Exact float equality, bit for bit.
#define EXPECT_SAME_FLOAT(a, b) EXPECT_EQ(Bits(a), Bits(b)) << #a " = " << (a) << ", " #b " = " << (b)
// The do/while makes the two checks one statement, so the macro can be the body of a for loop
// without braces, as it is below. Its arguments are evaluated more than once and must have no side
// effects.
#define EXPECT_SAME_VEC(a, b)        \
    do {                             \
        EXPECT_SAME_FLOAT((a).x, (b).x); \
        EXPECT_SAME_FLOAT((a).y, (b).y); \
    } while (0)

// Returns a sorted copy of the vertices. b2PolygonShape::Set builds a hull and may start it at a
// different vertex, so the stored order cannot be compared directly. Sorting by x and then y gives
// equal polygons equal lists, at the price of not checking the winding order.
std::vector<b2Vec2> PolygonVertices(const b2PolygonShape* polygon)
{
    std::vector<b2Vec2> vertices(polygon->m_vertices, polygon->m_vertices + polygon->m_count);
    std::sort(vertices.begin(), vertices.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return vertices;
}

// Compares two shapes according to their type. The function returns void because the ASSERT macros
// need that. A failed ASSERT leaves just this helper, so the caller goes on with its next fixture.
void ExpectSameShape(const b2Shape* a, const b2Shape* b)
{
    // The casts below are unchecked and are all chosen from a's type, so b must be known to have
    // the same one.
    ASSERT_EQ(a->GetType(), b->GetType());
    switch (a->GetType()) {
    case b2Shape::e_circle: {
        auto ca = static_cast<const b2CircleShape*>(a);
        auto cb = static_cast<const b2CircleShape*>(b);
        EXPECT_SAME_FLOAT(ca->m_radius, cb->m_radius);
        EXPECT_SAME_VEC(ca->m_p, cb->m_p);
        break;
    }
    case b2Shape::e_edge: {
        auto ea = static_cast<const b2EdgeShape*>(a);
        auto eb = static_cast<const b2EdgeShape*>(b);
        EXPECT_SAME_VEC(ea->m_vertex1, eb->m_vertex1);
        EXPECT_SAME_VEC(ea->m_vertex2, eb->m_vertex2);
        EXPECT_EQ(ea->m_oneSided, eb->m_oneSided);
        // The outer vertices of an edge affect collisions only when it is one-sided. For a
        // two-sided edge their values have no meaning and may differ.
        if (ea->m_oneSided) {
            EXPECT_SAME_VEC(ea->m_vertex0, eb->m_vertex0);
            EXPECT_SAME_VEC(ea->m_vertex3, eb->m_vertex3);
        }
        break;
    }
    case b2Shape::e_chain: {
        auto ca = static_cast<const b2ChainShape*>(a);
        auto cb = static_cast<const b2ChainShape*>(b);
        // The loop indexes both arrays with a's count, so unequal counts must stop the comparison
        // here.
        ASSERT_EQ(ca->m_count, cb->m_count);
        for (int32 i = 0; i < ca->m_count; ++i)
            EXPECT_SAME_VEC(ca->m_vertices[i], cb->m_vertices[i]);
        EXPECT_SAME_VEC(ca->m_prevVertex, cb->m_prevVertex);
        EXPECT_SAME_VEC(ca->m_nextVertex, cb->m_nextVertex);
        break;
    }
    case b2Shape::e_polygon: {
        std::vector<b2Vec2> va = PolygonVertices(static_cast<const b2PolygonShape*>(a));
        std::vector<b2Vec2> vb = PolygonVertices(static_cast<const b2PolygonShape*>(b));
        ASSERT_EQ(va.size(), vb.size());
        for (size_t i = 0; i < va.size(); ++i)
            EXPECT_SAME_VEC(va[i], vb[i]);
        break;
    }
    default:
        // A shape type without a case of its own fails loudly and does not pass unchecked.
        ADD_FAILURE() << "unexpected shape type";
    }
}

// Compares an original body a with its copy b. The order of the arguments matters: b's fixture
// list is expected to be the reverse of a's, and the inertia tolerance is scaled by a. Names are
// not compared here, as they are held by the reader and the writer.
void ExpectSameBody(b2Body* a, b2Body* b)
{
    EXPECT_EQ(a->GetType(), b->GetType());
    EXPECT_SAME_VEC(a->GetPosition(), b->GetPosition());
    EXPECT_SAME_FLOAT(a->GetAngle(), b->GetAngle());
    EXPECT_SAME_VEC(a->GetLinearVelocity(), b->GetLinearVelocity());
    EXPECT_SAME_FLOAT(a->GetAngularVelocity(), b->GetAngularVelocity());
    EXPECT_SAME_FLOAT(a->GetLinearDamping(), b->GetLinearDamping());
    EXPECT_SAME_FLOAT(a->GetAngularDamping(), b->GetAngularDamping());
    EXPECT_SAME_FLOAT(a->GetGravityScale(), b->GetGravityScale());
    EXPECT_EQ(a->IsBullet(), b->IsBullet());
    EXPECT_EQ(a->IsSleepingAllowed(), b->IsSleepingAllowed());
    EXPECT_EQ(a->IsAwake(), b->IsAwake());
    EXPECT_EQ(compat::IsActive(a), compat::IsActive(b));
    EXPECT_EQ(a->IsFixedRotation(), b->IsFixedRotation());
    EXPECT_SAME_FLOAT(a->GetMass(), b->GetMass());
    EXPECT_SAME_VEC(a->GetLocalCenter(), b->GetLocalCenter());
    // Stored about the centre of mass, written about the origin: the sum and
    // difference may round in the last place.
    EXPECT_NEAR(a->GetInertia(), b->GetInertia(), 1e-6f * a->GetInertia());

    // The reader creates fixtures in document order, so the fixture list
    // comes back reversed.
    std::vector<b2Fixture*> fa = Fixtures(a), fb = Fixtures(b);
    ASSERT_EQ(fa.size(), fb.size());
    // After the reversal, equal indices mean the same fixture. For three fixtures, a lists 0, 1, 2
    // and b lists 2, 1, 0 before this line.
    std::reverse(fb.begin(), fb.end());
    for (size_t i = 0; i < fa.size(); ++i) {
        // Adds the fixture's index to the failures reported by the nested shape comparison, which
        // does not know it.
        SCOPED_TRACE("fixture " + std::to_string(i));
        EXPECT_SAME_FLOAT(fa[i]->GetFriction(), fb[i]->GetFriction());
        EXPECT_SAME_FLOAT(fa[i]->GetRestitution(), fb[i]->GetRestitution());
        EXPECT_SAME_FLOAT(fa[i]->GetDensity(), fb[i]->GetDensity());
        EXPECT_EQ(fa[i]->IsSensor(), fb[i]->IsSensor());
        EXPECT_EQ(fa[i]->GetFilterData().categoryBits, fb[i]->GetFilterData().categoryBits);
        EXPECT_EQ(fa[i]->GetFilterData().maskBits, fb[i]->GetFilterData().maskBits);
        EXPECT_EQ(fa[i]->GetFilterData().groupIndex, fb[i]->GetFilterData().groupIndex);
        ExpectSameShape(fa[i]->GetShape(), fb[i]->GetShape());
    }
}

// Turns a joint's stiffness and damping back into the units of the document, using the masses of
// its two bodies. Returns the damping ratio when the flag is true and the frequency when it is
// false.
float Frequency(b2Joint* joint, float stiffness, float damping, bool ratio)
{
    float hz = 0.0f, zeta = 0.0f;
    compat::LinearSpringToHz(stiffness, damping, joint->GetBodyA(), joint->GetBodyB(), hz, zeta);
    return ratio ? zeta : hz;
}

// Compares an original joint a with its copy b. The map leads from original joints to their copies
// and must already hold the joints a gear refers to. Anchors and limits that Box2D stores as given
// are compared bit for bit, values that must be computed from others within a tolerance.
void ExpectSameJoint(b2Joint* a, b2Joint* b, const std::map<b2Joint*, b2Joint*>& counterpart)
{
    ASSERT_EQ(a->GetType(), b->GetType());
    EXPECT_EQ(a->GetCollideConnected(), b->GetCollideConnected());
    switch (a->GetType()) {
    case e_revoluteJoint: {
        auto ja = static_cast<b2RevoluteJoint*>(a);
        auto jb = static_cast<b2RevoluteJoint*>(b);
        EXPECT_SAME_VEC(ja->GetLocalAnchorA(), jb->GetLocalAnchorA());
        EXPECT_SAME_VEC(ja->GetLocalAnchorB(), jb->GetLocalAnchorB());
        EXPECT_SAME_FLOAT(ja->GetReferenceAngle(), jb->GetReferenceAngle());
        EXPECT_EQ(ja->IsLimitEnabled(), jb->IsLimitEnabled());
        EXPECT_SAME_FLOAT(ja->GetLowerLimit(), jb->GetLowerLimit());
        EXPECT_SAME_FLOAT(ja->GetUpperLimit(), jb->GetUpperLimit());
        EXPECT_EQ(ja->IsMotorEnabled(), jb->IsMotorEnabled());
        EXPECT_SAME_FLOAT(ja->GetMotorSpeed(), jb->GetMotorSpeed());
        EXPECT_SAME_FLOAT(ja->GetMaxMotorTorque(), jb->GetMaxMotorTorque());
        break;
    }
    case e_prismaticJoint: {
        auto ja = static_cast<b2PrismaticJoint*>(a);
        auto jb = static_cast<b2PrismaticJoint*>(b);
        EXPECT_SAME_VEC(ja->GetLocalAnchorA(), jb->GetLocalAnchorA());
        EXPECT_SAME_VEC(ja->GetLocalAnchorB(), jb->GetLocalAnchorB());
        EXPECT_SAME_VEC(ja->GetLocalAxisA(), jb->GetLocalAxisA());
        EXPECT_SAME_FLOAT(ja->GetReferenceAngle(), jb->GetReferenceAngle());
        EXPECT_EQ(ja->IsLimitEnabled(), jb->IsLimitEnabled());
        EXPECT_SAME_FLOAT(ja->GetLowerLimit(), jb->GetLowerLimit());
        EXPECT_SAME_FLOAT(ja->GetUpperLimit(), jb->GetUpperLimit());
        EXPECT_EQ(ja->IsMotorEnabled(), jb->IsMotorEnabled());
        EXPECT_SAME_FLOAT(ja->GetMotorSpeed(), jb->GetMotorSpeed());
        EXPECT_SAME_FLOAT(ja->GetMaxMotorForce(), jb->GetMaxMotorForce());
        break;
    }
    case e_distanceJoint: {
        auto ja = static_cast<b2DistanceJoint*>(a);
        auto jb = static_cast<b2DistanceJoint*>(b);
        EXPECT_SAME_VEC(ja->GetLocalAnchorA(), jb->GetLocalAnchorA());
        EXPECT_SAME_VEC(ja->GetLocalAnchorB(), jb->GetLocalAnchorB());
        EXPECT_EQ(compat::IsRope(a), compat::IsRope(b));
        EXPECT_SAME_FLOAT(ja->GetMaxLength(), jb->GetMaxLength());
        EXPECT_SAME_FLOAT(ja->GetMinLength(), jb->GetMinLength());
        // A rope is a distance joint that limits just the maximum length. Its rest length is not
        // compared, because it need not survive the trip.
        if (!compat::IsRope(a)) {
            EXPECT_SAME_FLOAT(ja->GetLength(), jb->GetLength());
        }
        // The document holds a frequency while Box2D holds a stiffness, so the value is converted
        // on reading and again here. Both conversions round, hence the tolerance.
        EXPECT_NEAR(Frequency(a, ja->GetStiffness(), ja->GetDamping(), false),
                    Frequency(b, jb->GetStiffness(), jb->GetDamping(), false), 1e-5f);
        EXPECT_NEAR(Frequency(a, ja->GetStiffness(), ja->GetDamping(), true),
                    Frequency(b, jb->GetStiffness(), jb->GetDamping(), true), 1e-5f);
        break;
    }
    case e_pulleyJoint: {
        auto ja = static_cast<b2PulleyJoint*>(a);
        auto jb = static_cast<b2PulleyJoint*>(b);
        EXPECT_SAME_VEC(ja->GetGroundAnchorA(), jb->GetGroundAnchorA());
        EXPECT_SAME_VEC(ja->GetGroundAnchorB(), jb->GetGroundAnchorB());
        // The two sides use different getters. The document holds the length at the time of
        // writing, and that becomes the copy's stored reference length.
        EXPECT_SAME_FLOAT(ja->GetCurrentLengthA(), jb->GetLengthA());
        EXPECT_SAME_FLOAT(ja->GetCurrentLengthB(), jb->GetLengthB());
        EXPECT_SAME_FLOAT(ja->GetRatio(), jb->GetRatio());
        // These are world points, computed from the body transform and the local anchor, so they
        // may round differently.
        EXPECT_NEAR(ja->GetAnchorA().x, jb->GetAnchorA().x, 1e-5f);
        EXPECT_NEAR(ja->GetAnchorB().y, jb->GetAnchorB().y, 1e-5f);
        break;
    }
    case e_mouseJoint: {
        auto ja = static_cast<b2MouseJoint*>(a);
        auto jb = static_cast<b2MouseJoint*>(b);
        EXPECT_SAME_VEC(ja->GetTarget(), jb->GetTarget());
        // The anchor is again a world point, while the target above is stored as given and must
        // match exactly.
        EXPECT_NEAR(ja->GetAnchorB().x, jb->GetAnchorB().x, 1e-5f);
        EXPECT_NEAR(ja->GetAnchorB().y, jb->GetAnchorB().y, 1e-5f);
        EXPECT_SAME_FLOAT(ja->GetMaxForce(), jb->GetMaxForce());
        EXPECT_NEAR(Frequency(a, ja->GetStiffness(), ja->GetDamping(), false),
                    Frequency(b, jb->GetStiffness(), jb->GetDamping(), false), 1e-5f);
        break;
    }
    case e_gearJoint: {
        auto ja = static_cast<b2GearJoint*>(a);
        auto jb = static_cast<b2GearJoint*>(b);
        // Pointers to joints of two worlds can never be equal, so the original's joint is
        // translated to its copy first. at() throws for a joint missing from the map, which fails
        // the test and does not compare with a null.
        EXPECT_EQ(counterpart.at(ja->GetJoint1()), jb->GetJoint1());
        EXPECT_EQ(counterpart.at(ja->GetJoint2()), jb->GetJoint2());
        EXPECT_SAME_FLOAT(ja->GetRatio(), jb->GetRatio());
        break;
    }
    case e_wheelJoint: {
        auto ja = static_cast<b2WheelJoint*>(a);
        auto jb = static_cast<b2WheelJoint*>(b);
        EXPECT_SAME_VEC(ja->GetLocalAnchorA(), jb->GetLocalAnchorA());
        EXPECT_SAME_VEC(ja->GetLocalAnchorB(), jb->GetLocalAnchorB());
        EXPECT_SAME_VEC(ja->GetLocalAxisA(), jb->GetLocalAxisA());
        EXPECT_EQ(ja->IsMotorEnabled(), jb->IsMotorEnabled());
        EXPECT_SAME_FLOAT(ja->GetMotorSpeed(), jb->GetMotorSpeed());
        EXPECT_SAME_FLOAT(ja->GetMaxMotorTorque(), jb->GetMaxMotorTorque());
        EXPECT_NEAR(Frequency(a, ja->GetStiffness(), ja->GetDamping(), false),
                    Frequency(b, jb->GetStiffness(), jb->GetDamping(), false), 1e-5f);
        EXPECT_NEAR(Frequency(a, ja->GetStiffness(), ja->GetDamping(), true),
                    Frequency(b, jb->GetStiffness(), jb->GetDamping(), true), 1e-5f);
        break;
    }
    case e_weldJoint: {
        auto ja = static_cast<b2WeldJoint*>(a);
        auto jb = static_cast<b2WeldJoint*>(b);
        EXPECT_SAME_VEC(ja->GetLocalAnchorA(), jb->GetLocalAnchorA());
        EXPECT_SAME_VEC(ja->GetLocalAnchorB(), jb->GetLocalAnchorB());
        // Only the copy is checked, against 0: the original's reference angle may be something
        // else.
        EXPECT_EQ(jb->GetReferenceAngle(), 0.0f) << "the format does not restore a weld's reference angle";
        break;
    }
    case e_frictionJoint: {
        auto ja = static_cast<b2FrictionJoint*>(a);
        auto jb = static_cast<b2FrictionJoint*>(b);
        EXPECT_SAME_VEC(ja->GetLocalAnchorA(), jb->GetLocalAnchorA());
        EXPECT_SAME_VEC(ja->GetLocalAnchorB(), jb->GetLocalAnchorB());
        EXPECT_SAME_FLOAT(ja->GetMaxForce(), jb->GetMaxForce());
        EXPECT_SAME_FLOAT(ja->GetMaxTorque(), jb->GetMaxTorque());
        break;
    }
    default:
        // A joint type without a case of its own is reported as a failure, with its number.
        ADD_FAILURE() << "unexpected joint type " << a->GetType();
    }
}

// The parameter chooses how floats are written: false for hex strings, true for plain numbers. The
// tests of this suite run once for each.
class EveryKindRoundTrip : public testing::TestWithParam<bool>
{
};

// Writes a world that has every kind of body, fixture and joint the sample offers, reads it with a
// separate object and compares the two worlds value by value, names included.
TEST_P(EveryKindRoundTrip, WorldReadBackHoldsTheSameValues)
{
    bool numeric = GetParam();
    Sorvex writer(numeric);
    // The writer is handed to the builder because it also stores the names given to the objects.
    // Another writer would produce a document without them.
    WorldPtr original(BuildEveryKindWorld(writer));
    std::string document = writer.writeToString(original.get());

    // A new object reads the document, so the names it reports can have come from the document
    // alone.
    Sorvex reader(numeric);
    ReadResult read = ReadCapturing(reader, document);
    WorldPtr copy(read.world);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(read.problems.empty()) << read.output;
    // Two notes and no others: the sample world clears forces automatically, has warm starting
    // off, and has continuous physics and sub stepping on.
    EXPECT_EQ(read.output, "Note: world is set to use continuous physics.\n"
                           "Note: world is set to use sub stepping.\n"
                           "Recreated behaviour may differ from original.\n");

    EXPECT_SAME_VEC(original->GetGravity(), copy->GetGravity());
    EXPECT_EQ(original->GetAllowSleeping(), copy->GetAllowSleeping());
    EXPECT_EQ(original->GetAutoClearForces(), copy->GetAutoClearForces());
    EXPECT_EQ(original->GetWarmStarting(), copy->GetWarmStarting());
    EXPECT_EQ(original->GetContinuousPhysics(), copy->GetContinuousPhysics());
    EXPECT_EQ(original->GetSubStepping(), copy->GetSubStepping());

    // The document lists bodies in the original's list order, and the
    // reader keeps that order in readBodies().
    std::vector<b2Body*> bodies = Bodies(original.get());
    // The sizes are asserted first, since the loop below uses the original's count to index the
    // copy's vector.
    ASSERT_EQ(read.bodies.size(), bodies.size());
    ASSERT_EQ(copy->GetBodyCount(), original->GetBodyCount());
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        ExpectSameBody(bodies[i], read.bodies[i]);
        EXPECT_EQ(writer.getBodyName(bodies[i]), reader.getBodyName(read.bodies[i]));
        std::vector<b2Fixture*> fa = Fixtures(bodies[i]), fb = Fixtures(read.bodies[i]);
        for (size_t f = 0; f < fa.size(); ++f)
            EXPECT_EQ(writer.getFixtureName(fa[f]), reader.getFixtureName(fb[fb.size() - 1 - f]));
    }

    std::vector<b2Joint*> joints = Joints(original.get());
    // The reader creates gears last, so the originals are put in that order too. The partition
    // must be stable, because the other joints are matched to their copies by position.
    std::stable_partition(joints.begin(), joints.end(), [](b2Joint* j) { return j->GetType() != e_gearJoint; });
    ASSERT_EQ(read.joints.size(), joints.size());
    // The map is filled completely before the first comparison, so a gear finds its two joints
    // whatever their positions are.
    std::map<b2Joint*, b2Joint*> counterpart;
    for (size_t i = 0; i < joints.size(); ++i)
        counterpart[joints[i]] = read.joints[i];
    for (size_t i = 0; i < joints.size(); ++i) {
        SCOPED_TRACE("joint " + std::to_string(i));
        // A joint that could not be read is a null in this vector, and the comparison below would
        // dereference it.
        ASSERT_NE(read.joints[i], nullptr);
        ExpectSameJoint(joints[i], read.joints[i], counterpart);
        EXPECT_EQ(writer.getJointName(joints[i]), reader.getJointName(read.joints[i]));
        // The writer knows the index that each body received in the document. This checks that
        // body A of the copy is the body at that same index and not one that merely looks alike.
        size_t bodyA = size_t(writer.lookupBodyIndex(joints[i]->GetBodyA()));
        EXPECT_EQ(read.bodies[bodyA], read.joints[i]->GetBodyA());
    }
}

// Writes what was read four times over and requires the text to repeat with a period of two.
TEST_P(EveryKindRoundTrip, DocumentReadAndWrittenTwiceIsUnchanged)
{
    // Each read reverses the world's lists (the reader creates objects in
    // document order, Box2D lists the newest first), so two round trips
    // bring the order back. Polygons come back in hull order after the first.
    bool numeric = GetParam();
    Sorvex writer(numeric);
    WorldPtr original(BuildEveryKindWorld(writer));
    std::string document = writer.writeToString(original.get());
    // One object does all the reading and writing, so names and kept values pass from one trip to
    // the next.
    Sorvex reader(numeric);
    std::vector<std::string> documents{document};
    // The worlds are kept to the end because the reader's name maps are not emptied by a read.
    // Destroying a world early could leave them with pointers to freed objects.
    std::vector<WorldPtr> worlds;
    for (int trip = 0; trip < 4; ++trip) {
        ReadResult read = ReadCapturing(reader, documents.back());
        ASSERT_TRUE(read.world);
        worlds.emplace_back(read.world);
        documents.push_back(reader.writeToString(read.world));
    }
    // documents[0] is the original and documents[n] the result of trip n. Comparing 2 with 4 and 1
    // with 3 leaves out the original, whose polygons may start at a different vertex.
    EXPECT_EQ(documents[2], documents[4]);
    EXPECT_EQ(documents[1], documents[3]);
}

// The lambda gives the two instances readable endings, "Hex" and "Numbers", in place of an index.
INSTANTIATE_TEST_SUITE_P(FloatForms, EveryKindRoundTrip, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Numbers" : "Hex"; });

// Keys that Box2D 2.4.1 stores differently than 2.3: a document read and
// written again gives back exactly the values it held.
struct KeptKeyCase
{
    const char* name;
    const char* joints;   // the "joint" array, or empty
    const char* fixture;  // one fixture of body 1, or empty
    // Placed in front of the "fixture" key, so a text that is not empty must end with a comma.
    const char* body;     // extra members of body 1
    // Steps from the root to a value to compare; a step that begins with a digit is an array
    // index. The body index given here is replaced by the test.
    std::vector<std::vector<std::string>> paths;  // from the document root
};

// Follows a path such as joint, 0, type and returns a pointer into root, or null when a step is
// absent or the value there is of the wrong kind. The result is valid only while root exists and
// is not changed.
const Json::Value* Find(const Json::Value& root, const std::vector<std::string>& path)
{
    const Json::Value* value = &root;
    for (const std::string& step : path) {
        // A step is taken as an index by its first character, so object members whose names begin
        // with a digit cannot be reached.
        if (!step.empty() && std::isdigit(static_cast<unsigned char>(step[0]))) {
            Json::ArrayIndex index = Json::ArrayIndex(std::stoul(step));
            if (!value->isArray() || index >= value->size())
                return nullptr;
            value = &(*value)[index];
        } else {
            // The kind is checked before the member, because asking JsonCpp for a member of a
            // number or a string is an error.
            if (!value->isObject() || !value->isMember(step))
                return nullptr;
            value = &(*value)[step];
        }
    }
    return value;
}

// Two document values are the same when they decode to the same bits: the
// writer may spell a number differently (an integer 2 comes back as hex).
bool SameDecoded(const Json::Value& a, const Json::Value& b)
{
    // Objects need the same set of member names, so a key that was lost or added on the way counts
    // as a difference. The members are then compared by the same rules, however deep they lie.
    if (a.isObject() && b.isObject()) {
        if (a.getMemberNames() != b.getMemberNames())
            return false;
        for (const std::string& key : a.getMemberNames())
            if (!SameDecoded(a[key], b[key]))
                return false;
        return true;
    }
    if (a.isArray() && b.isArray()) {
        if (a.size() != b.size())
            return false;
        for (Json::ArrayIndex i = 0; i < a.size(); ++i)
            if (!SameDecoded(a[i], b[i]))
                return false;
        return true;
    }
    // Bools are settled here because the decoder would turn true into 1 and let it pass for the
    // number 1. Equal values, such as two strings "rope", are settled here too.
    if (a.isBool() || b.isBool() || a == b)
        return a == b;
    // The decoder looks a value up by key, so the two values are wrapped in an object.
    Json::Value pair;
    pair["a"] = a;
    pair["b"] = b;
    // NaN marks a value that did not decode. The test for it below keeps two different texts, such
    // as "distance" and "rope", from matching because both fail to decode. The number 2 and the
    // string "40000000" do match.
    const float missing = std::nanf("");
    float fa = Sorvex::jsonToFloat("a", pair, missing);
    float fb = Sorvex::jsonToFloat("b", pair, missing);
    return !std::isnan(fa) && Bits(fa) == Bits(fb);
}

// Reads small documents, writes them again with the same object and compares chosen values. It
// covers springs, ropes, ghost vertices and the active flag, which Box2D 2.4.1 stores in another
// form.
TEST(WorldJsonRoundTrip, KeysOfTheOlderBox2DComeBackAsTheyWere)
{
    // Hex strings chosen off the values a conversion would land on exactly.
    const KeptKeyCase cases[] = {
        {"distance spring", R"([{"type": "distance", "bodyA": 0, "bodyB": 1, "length": 2,
          "frequency": "40133333", "dampingRatio": "3F0CCCCD"}])", "", "", {{"joint", "0", "frequency"},
          {"joint", "0", "dampingRatio"}, {"joint", "0", "type"}, {"joint", "0", "length"}}},
        {"rigid distance", R"([{"type": "distance", "bodyA": 0, "bodyB": 1, "length": "4019999A"}])", "", "",
         {{"joint", "0", "type"}, {"joint", "0", "length"}}},
        {"spring between static bodies", R"([{"type": "distance", "bodyA": 0, "bodyB": 2, "length": 2,
          "frequency": "40400000", "dampingRatio": "3F000000"}])", "", "",
         {{"joint", "0", "frequency"}, {"joint", "0", "dampingRatio"}, {"joint", "0", "type"}}},
        {"mouse spring", R"([{"type": "mouse", "bodyA": 0, "bodyB": 1, "target": {"x": 1, "y": 1},
          "anchorB": 0, "maxForce": "42C80000", "frequency": "40A00000", "dampingRatio": "3F333333"}])", "", "",
         {{"joint", "0", "frequency"}, {"joint", "0", "dampingRatio"}, {"joint", "0", "maxForce"}}},
        {"wheel spring", R"([{"type": "wheel", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 0, "y": 1},
          "springFrequency": "40933333", "springDampingRatio": "3F333333"}])", "", "",
         {{"joint", "0", "springFrequency"}, {"joint", "0", "springDampingRatio"}}},
        {"rope", R"([{"type": "rope", "bodyA": 0, "bodyB": 1, "anchorA": {"x": 0, "y": "40A00000"},
          "maxLength": "40400000"}])", "", "", {{"joint", "0", "type"}, {"joint", "0", "maxLength"},
          {"joint", "0", "anchorA"}}},
        {"edge with one ghost", "", R"({"edge": {"vertex1": 0, "vertex2": {"x": 1, "y": 0},
          "hasVertex0": true, "vertex0": {"x": "BF800000", "y": "3E800000"}}})", "",
         {{"body", "0", "fixture", "0", "edge"}}},
        {"edge with both ghosts", "", R"({"edge": {"vertex1": 0, "vertex2": {"x": 1, "y": 0},
          "hasVertex0": true, "vertex0": {"x": "BF800000", "y": 0}, "hasVertex3": true,
          "vertex3": {"x": "40000000", "y": 0}}})", "", {{"body", "0", "fixture", "0", "edge"}}},
        {"chain with its next ghost", "", R"({"chain": {"vertices": {"x": [0, "3F800000", "40000000"],
          "y": [0, 0, "3F800000"]}, "hasNextVertex": true, "nextVertex": {"x": "40400000", "y": "3F800000"}}})", "",
         {{"body", "0", "fixture", "0", "chain"}}},
        {"chain whose ghost is the straight extrapolation", "", R"({"chain": {"vertices": {"x": [0, "3F800000"],
          "y": [0, 0]}, "hasPrevVertex": true, "prevVertex": {"x": "BF800000", "y": 0}}})", "",
         {{"body", "0", "fixture", "0", "chain"}}},
        {"chain without ghosts", "", R"({"chain": {"vertices": {"x": [0, "3F800000", "40000000"],
          "y": [0, "3F000000", 0]}}})", "", {{"body", "0", "fixture", "0", "chain"}}},
        {"inactive body", "", "", R"("active": false,)", {{"body", "0", "active"}}},
    };
    for (const KeptKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Body 1 is the only dynamic body; with one body first in the
        // document, body 1 is written first.
        std::string document = std::string(R"({"autoClearForces": true, "body": [{"type": 0},
            {"type": 2, "awake": true, )") + c.body + R"( "fixture": [)" +
            (*c.fixture ? c.fixture : R"({"density": 1, "circle": {"radius": 0.5}})") +
            R"(]}, {"type": 0}])" + (*c.joints ? std::string(R"(, "joint": )") + c.joints : std::string()) + "}";
        // Reading and writing must use the same object: it holds the record of the values it read,
        // which a new writer would lack.
        Sorvex sorvex(false);
        ReadResult read = ReadCapturing(sorvex, document);
        WorldPtr world(read.world);
        ASSERT_TRUE(world);
        // A skipped joint or fixture would make the path comparisons fail with a less clear
        // message, so the problems are checked first.
        ASSERT_TRUE(read.problems.empty()) << read.output;
        // The texts differ in spelling and order, so both are parsed and compared value by value.
        Json::Value written = ParseJson(sorvex.writeToString(world.get()));
        Json::Value given = ParseJson(document);
        // The reversed body list puts document body 1 at index 1 again
        // (3 bodies); joints keep index 0.
        for (const std::vector<std::string>& path : c.paths) {
            std::vector<std::string> givenPath = path;
            if (givenPath[0] == "body")
                givenPath[1] = "1";
            const Json::Value* before = Find(given, givenPath);
            std::vector<std::string> writtenPath = path;
            // The paths name body "0", while the object under test is body 1 of the document.
            // Writing reverses the three bodies from 0, 1, 2 to 2, 1, 0, so the middle one is at
            // index 1 on both sides.
            if (writtenPath[0] == "body")
                writtenPath[1] = "1";
            const Json::Value* after = Find(written, writtenPath);
            // Checked separately from the written side: a failure here means that the path in the
            // table is wrong, not the writer.
            ASSERT_TRUE(before) << givenPath.back();
            ASSERT_TRUE(after) << writtenPath.back() << "\n" << written.toStyledString();
            EXPECT_TRUE(SameDecoded(*before, *after)) << path.back() << ": " << before->toStyledString() << " became "
                                                      << after->toStyledString();
        }
    }
}

} // namespace

namespace {

// Without the reader's record, a writer recovers each spring from the
// stiffness Box2D keeps, with the mass the bridge tuned it on (body B's alone
// for a mouse joint, the pair's for distance and wheel joints).
TEST(WorldJsonRoundTrip, SpringsComeBackThroughAWriterThatDidNotReadThem)
{
    // The masses 3 and 0.5 are unequal on purpose of telling the two rules apart. The pair's mass
    // is 3 * 0.5 / 3.5, about 0.43. Recovering the mouse joint's 5 Hz with that instead of body
    // B's 0.5 would give about 5.4.
    const char* document = R"({"body": [
        {"type": 2, "massData-mass": 3, "massData-I": 1},
        {"type": 2, "position": {"x": 2, "y": 0}, "massData-mass": 0.5, "massData-I": 1}],
        "joint": [
        {"type": "mouse", "bodyA": 0, "bodyB": 1, "target": {"x": 2, "y": 1}, "anchorB": {"x": 2, "y": 0},
         "maxForce": 10, "frequency": 5, "dampingRatio": 0.7},
        {"type": "distance", "bodyA": 0, "bodyB": 1, "length": 2, "frequency": 3, "dampingRatio": 0.25},
        {"type": "wheel", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 0, "y": 1},
         "springFrequency": 4, "springDampingRatio": 0.5}]})";
    ReadResult read = ReadCapturing(document);
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    // This object never read the document, so it has no remembered values. It writes plain
    // numbers, which lets the checks use asDouble(); hex strings would not convert.
    Sorvex fresh(true);
    Json::Value written = ParseJson(fresh.writeToString(world.get()));
    // Joints are looked up by type, so their order in the output does not matter. The pointers
    // lead into the written document, which must outlive the map.
    std::map<std::string, const Json::Value*> byType;
    for (const Json::Value& joint : written["joint"])
        byType[joint["type"].asString()] = &joint;
    // Stops the test if a joint is missing. Otherwise operator[] would insert a null pointer for
    // its type and the lines below would dereference it.
    ASSERT_EQ(byType.size(), 3u);
    EXPECT_NEAR((*byType["mouse"])["frequency"].asDouble(), 5.0, 1e-4);
    EXPECT_NEAR((*byType["mouse"])["dampingRatio"].asDouble(), 0.7, 1e-4);
    EXPECT_NEAR((*byType["distance"])["frequency"].asDouble(), 3.0, 1e-4);
    EXPECT_NEAR((*byType["distance"])["dampingRatio"].asDouble(), 0.25, 1e-4);
    EXPECT_NEAR((*byType["wheel"])["springFrequency"].asDouble(), 4.0, 1e-4);
    EXPECT_NEAR((*byType["wheel"])["springDampingRatio"].asDouble(), 0.5, 1e-4);
}

} // namespace

namespace {

using WorldPtr = std::unique_ptr<b2World>;

// Decodes one member in either float form. A missing or unreadable member gives NaN, whose bits
// match no finite expected value, so the comparison fails. The copy keeps the caller's object
// unchanged.
float DecodedMember(const Json::Value& object, const char* key)
{
    Json::Value copy = object;
    return Sorvex::jsonToFloat(key, copy, std::nanf(""));
}

// Box2D keeps the velocity of the centre of mass, and moves it as the
// centre moves while a body gets its fixtures and mass data: the document
// holds the velocity of the final centre, which must come back as written.
TEST(WorldJsonRoundTrip, SpinningBodyKeepsTheVelocityOfItsCentreOfMass)
{
    // Both states are needed because Box2D wakes a body when it is given a velocity. A sleeping
    // body must get its velocity in another way than an awake one.
    for (bool awake : {true, false}) {
        SCOPED_TRACE(awake ? "awake" : "asleep");
        // The centre (0.5, 0.25), turned by 0.5 radians and spun at 3, moves the velocity by about
        // (-1.38, 0.96). An uncorrected shift would thus be far outside the tolerances below.
        std::string document = std::string(R"({"autoClearForces": true, "body": [{"type": 2, "awake": )") +
                               (awake ? "true" : "false") +
                               R"(, "angle": 0.5, "angularVelocity": 3, "linearVelocity": {"x": 1, "y": 2},
            "massData-mass": 2, "massData-center": {"x": 0.5, "y": 0.25}, "massData-I": 4,
            "fixture": [{"density": 1, "circle": {"radius": 0.5, "center": {"x": -1, "y": 0}}}]}]})";
        Sorvex reader(false);
        ReadResult read = ReadCapturing(reader, document);
        WorldPtr world(read.world);
        ASSERT_TRUE(world);
        b2Body* body = read.bodies[0];
        EXPECT_EQ(body->IsAwake(), awake);
        // For an awake body the exact values are expected, with no rounding allowed.
        if (awake) {
            EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(1.0f, 2.0f));
        } else {
            // Offset by the shift in advance, within its rounding.
            EXPECT_NEAR(body->GetLinearVelocity().x, 1.0f, 1e-6f);
            EXPECT_NEAR(body->GetLinearVelocity().y, 2.0f, 1e-6f);
        }
        // And once more through the writer.
        ReadResult again = ReadCapturing(reader.writeToString(world.get()));
        WorldPtr copy(again.world);
        ASSERT_TRUE(copy);
        // The tolerance is twice the one above, as the value has now been through two reads.
        EXPECT_NEAR(again.bodies[0]->GetLinearVelocity().x, 1.0f, 2e-6f);
        EXPECT_NEAR(again.bodies[0]->GetLinearVelocity().y, 2.0f, 2e-6f);
    }
}

TEST(WorldJsonRoundTrip, FixedRotationBodyWritesItsInertiaAboutTheOrigin)
{
    // GetInertia() of a body with fixed rotation is m |c|^2 (no inertia about
    // its centre): written, and ignored on reading as Box2D ignores it. A
    // body that rotates with no inertia about its centre writes none, since
    // m |c|^2 alone would read back as zero central inertia (an abort).
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.fixedRotation = true;
    b2Body* fixed = world.CreateBody(&def);
    b2PolygonShape box;
    // The box covers 1 by 0.5, so density 2 gives mass 1. Its centre (1.5, -0.5) lies off the
    // origin, which makes m |c|^2 = 2.5 and not zero.
    box.SetAsBox(0.5f, 0.25f, b2Vec2(1.5f, -0.5f), 0.0f);
    fixed->CreateFixture(&box, 2.0f);
    def.fixedRotation = false;
    b2Body* inert = world.CreateBody(&def);
    // The inertia of 0 is about the body's origin. Box2D then keeps no central inertia, and
    // GetInertia() returns just 3 * (1 + 4) = 15.
    b2MassData data{3.0f, b2Vec2(1.0f, 2.0f), 0.0f};
    inert->SetMassData(&data);
    // Both values must be above zero, or the test would show nothing: GetInertia() alone cannot
    // tell these bodies from ordinary ones.
    ASSERT_GT(fixed->GetInertia(), 0.0f);
    ASSERT_GT(inert->GetInertia(), 0.0f);

    for (bool numeric : {false, true}) {
        SCOPED_TRACE(numeric ? "numbers" : "hex");
        Sorvex writer(numeric);
        // The document has to be made first, since the body indices asked for below are those
        // assigned while writing it.
        Json::Value root = writer.b2j(&world);
        const Json::Value& fixedValue = root["body"][writer.lookupBodyIndex(fixed)];
        const Json::Value& inertValue = root["body"][writer.lookupBodyIndex(inert)];
        // Compared by bits through the decoder, so the same check serves numbers and hex strings.
        EXPECT_EQ(Bits(DecodedMember(fixedValue, "massData-I")), Bits(fixed->GetInertia()));
        EXPECT_FALSE(inertValue.isMember("massData-I"));

        Sorvex reader(numeric);
        ReadResult read = ReadCapturing(reader, writer.writeToString(&world));
        WorldPtr copy(read.world);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(read.problems.empty()) << read.output;
        for (b2Body* original : {fixed, inert}) {
            // Writing the unchanged world again gives the bodies the same indices, so the writer's
            // lookup also fits the bodies just read.
            b2Body* body = read.bodies[size_t(writer.lookupBodyIndex(original))];
            EXPECT_EQ(body->GetMass(), original->GetMass());
            EXPECT_EQ(body->GetLocalCenter(), original->GetLocalCenter());
            // This holds for the body without "massData-I" too: its mass and centre are restored,
            // and they alone give the 15 again.
            EXPECT_EQ(Bits(body->GetInertia()), Bits(original->GetInertia()));
        }
    }

    // Documents written before, without the inertia of a body with fixed
    // rotation, read as they did.
    ReadResult old = ReadCapturing(R"({"autoClearForces": true, "body": [{"type": 2, "fixedRotation": true,
        "massData-mass": 2, "massData-center": {"x": 1.5, "y": -0.5},
        "fixture": [{"density": 2, "polygon": {"vertices": {"x": [1, 2, 2, 1], "y": [-0.75, -0.75, -0.25, -0.25]}}}]}]})");
    WorldPtr oldWorld(old.world);
    ASSERT_TRUE(oldWorld);
    EXPECT_EQ(old.output, "");
    // The missing inertia does no harm, as the value follows from mass and centre: 2 * (2.25 +
    // 0.25) = 5.
    EXPECT_EQ(old.bodies[0]->GetInertia(), 2.0f * (1.5f * 1.5f + 0.5f * 0.5f));
}

TEST(WorldJsonRoundTrip, PulleyKeepsItsLocalAnchorsBitForBit)
{
    // Box2D has no getter for a pulley's local anchors; recomputing them
    // from the world anchors rounds.
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Positions this far out make rounding visible. Near 1234 neighbouring floats are about
    // 0.00012 apart and near 4321 about 0.0005, so a local anchor of 0.3 recomputed from a world
    // point would lose its last bits.
    def.position.Set(1234.567f, 89.123f);
    def.angle = 0.7f;
    b2Body* a = world.CreateBody(&def);
    def.position.Set(-4321.987f, 98.321f);
    def.angle = -2.1f;
    b2Body* b = world.CreateBody(&def);
    b2PulleyJointDef pulley;
    pulley.Initialize(a, b, b2Vec2(1234.0f, 200.0f), b2Vec2(-4321.0f, 200.0f), a->GetPosition(), b->GetPosition(),
                      1.5f);
    // Must come after Initialize(), which computes the local anchors from the world points and
    // would overwrite these values.
    pulley.localAnchorA.Set(0.3f, -0.2f);
    pulley.localAnchorB.Set(-0.7f, 0.1f);
    world.CreateJoint(&pulley);

    Sorvex writer(false);
    // Copied by value: b2j() returns a temporary document here, and a reference into it would
    // dangle after this statement.
    Json::Value joint = writer.b2j(&world)["joint"][0];
    // Bit equality is the point of the test; a tolerance would also accept anchors recomputed from
    // world points.
    EXPECT_EQ(Bits(DecodedMember(joint["anchorA"], "x")), Bits(pulley.localAnchorA.x));
    EXPECT_EQ(Bits(DecodedMember(joint["anchorA"], "y")), Bits(pulley.localAnchorA.y));
    EXPECT_EQ(Bits(DecodedMember(joint["anchorB"], "x")), Bits(pulley.localAnchorB.x));
    EXPECT_EQ(Bits(DecodedMember(joint["anchorB"], "y")), Bits(pulley.localAnchorB.y));
}

} // namespace
