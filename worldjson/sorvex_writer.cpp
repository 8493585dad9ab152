// Writing: a world to a JSON document, plus the name maps.
#include "worldjson/sorvex.h"

#include "physics/two_sided.h"
#include "worldjson/document_files.h"
#include "worldjson/styled_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

// Turns a Box2D world, or a single body, fixture or joint, into JSON, and looks after the maps
// from objects to names and document indices. One set of Writer methods builds each element,
// either as a Json::Value for b2j() or as a TextNode that stream() renders into a file or a
// string. Both whole-world paths run through elements(), which empties the index maps and refills
// them as it walks the lists. Bodies must precede joints, and gear joints must come last, because
// joint() finds its references in those maps.
Sorvex::Sorvex(bool numericFloats)
    : m_numericFloats(numericFloats)
{
}

// ---------------------------------------------------------------------------
// Output

void Sorvex::writeToFile(b2World* world, const char* filename)
{
    // The result is dropped here; a caller that has to know whether the file was written calls
    // saveToFile() itself.
    saveToFile(world, filename);
}

// ---------------------------------------------------------------------------
// Encodings

std::string Sorvex::floatToHex(float f)
{
    // Writes the bit pattern of the float, so the text carries the exact value with no decimal
    // rounding. The digits run from the most significant to the least: 1.5f has the bits
    // 0x3FC00000 and gives "3FC00000".
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    // The lowest four bits go to the last place, and each shift brings the next four down. Exactly
    // eight rounds fill the text, so small patterns keep their leading zeros.
    for (int i = 7; i >= 0; --i, bits >>= 4)
        text[size_t(i)] = kDigits[bits & 0xF];
    return text;
}

// ---------------------------------------------------------------------------
// The document, into a Json::Value (b2j) or a TextNode (writeToString)

template <class Value>
class Sorvex::Writer
{
public:
    // Value can be either tree type because the methods need little more of it than member and
    // element access that creates what is missing, assignment of plain values, and setComment().
    explicit Writer(Sorvex& owner) : m_owner(owner) {}

    // Zero and one become the integers 0 and 1 in both modes, so a reader must accept an integer
    // wherever a float may stand. With hex floats, 0.5f gives "3F000000" but 1.0f gives 1, not
    // "3F800000". Negative zero compares equal to zero and loses its sign.
    void floatTo(const char* name, float f, Value& value)
    {
        if (f == 0.0f)
            value[name] = 0;
        else if (f == 1.0f)
            value[name] = 1;
        else if (m_owner.m_numericFloats)
            value[name] = double(f);
        else
            value[name] = floatToHex(f);
    }

    // A negative index writes a single vector, as {x, y} or as plain 0 for the zero vector. An
    // index from 0 up writes into two parallel arrays under one name: with hex floats, the points
    // (2,0) and (0,3) at indices 0 and 1 give x = ["40000000", 0] and y = [0, "40400000"].
    void vecTo(const char* name, b2Vec2 v, Value& value, int index = -1)
    {
        if (index < 0) {
            if (v.x == 0.0f && v.y == 0.0f) {
                value[name] = 0;
            } else {
                // A TextNode appends new members with push_back, which may move their siblings.
                // Use such a reference up before adding another key to the same parent; adding
                // members to vec itself does not move vec.
                Value& vec = value[name];
                floatTo("x", v.x, vec);
                floatTo("y", v.y, vec);
            }
            return;
        }
        // Array form: numbers are always reals; hex keeps the integer 0.
        Value& vec = value[name];
        Json::ArrayIndex i = Json::ArrayIndex(index);
        arrayElementTo(v.x, vec["x"][i]);
        arrayElementTo(v.y, vec["y"][i]);
    }

    // The root's own members: gravity and the world flags.
    Value head(b2World* world)
    {
        // The order of these assignments does not show in the text, since members are written
        // sorted by key. A new flag needs a key other than "body" and "joint", which elements()
        // fills.
        Value root;
        vecTo("gravity", world->GetGravity(), root);
        root["allowSleep"] = world->GetAllowSleeping();
        root["autoClearForces"] = world->GetAutoClearForces();
        root["warmStarting"] = world->GetWarmStarting();
        root["continuousPhysics"] = world->GetContinuousPhysics();
        root["subStepping"] = world->GetSubStepping();
        return root;
    }

    // The elements of the root's arrays, in order: every body ("body"), then
    // every joint ("joint", gear joints last, so the joints they couple
    // already have indices). Each goes to add(key, index, element), which
    // returns false to stop. Fills the index maps.
    template <class Add>
    void elements(b2World* world, Add add)
    {
        // Indices from an earlier walk, perhaps of another world, must not survive, since joint()
        // would write them as references into this document.
        m_owner.m_bodyIndexMap.clear();
        m_owner.m_jointIndexMap.clear();

        int i = 0;
        // Box2D puts a new body at the head of its list, so index 0 belongs to the body created
        // last.
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            m_owner.m_bodyIndexMap[b] = i;
            if (!add("body", Json::ArrayIndex(i), body(b)))
                return;
            ++i;
        }

        int c = 0;
        // Two passes over the same list: the first skips gear joints, the second skips all others.
        // A list of gear, revolute, prismatic is therefore written as revolute 0, prismatic 1,
        // gear 2, and the gear finds both of its joints in the map.
        for (int gears = 0; gears < 2; ++gears) {
            for (b2Joint* j = world->GetJointList(); j; j = j->GetNext()) {
                if ((j->GetType() == e_gearJoint) != (gears == 1))
                    continue;
                if (!add("joint", Json::ArrayIndex(c), joint(j)))
                    return;
                // The index is recorded after the element was accepted. That is early enough, as
                // the joints of the first pass do not refer to other joints.
                m_owner.m_jointIndexMap[j] = c;
                ++c;
            }
        }
    }

    Value world(b2World* world)
    {
        Value root = head(world);
        // The array comes into being with its first element, so a world without joints has no
        // "joint" member at all. The streamed form behaves the same way.
        elements(world, [&root](const char* key, Json::ArrayIndex index, Value&& element) {
            root[key][index] = std::move(element);
            return true;
        });
        return root;
    }

    // The document of a world rendered in that style, each body and joint
    // rendered as soon as it is made and not kept.
    void stream(b2World* world, worldjson::TextStyle style, worldjson::TextSink& sink)
    {
        // The document merges the head's members with the arrays by key, so arrays must be begun
        // in ascending key order. The text runs allowSleep, autoClearForces, body,
        // continuousPhysics, gravity, joint, subStepping, warmStarting.
        worldjson::StyledDocument document(style, sink, head(world));
        elements(world, [&document](const char* key, Json::ArrayIndex index, const Value& element) {
            // Index 0 opens the array, which also closes the one before it. A false result, once
            // the sink has refused text, ends the walk in elements() early.
            return (index > 0 || document.beginArray(key)) && document.element(element);
        });
        // Closes the last array and writes the head members that sort after it. It also passes on
        // the text still in the buffer, so without this call the end of the document would be
        // lost.
        document.finish();
    }

    Value body(b2Body* body)
    {
        Value value;
        std::string name = m_owner.getBodyName(body);
        if (!name.empty())
            value["name"] = name;

        // The table is indexed by the numeric body type, hence the range check before its use. A
        // dynamic body is written as "type" : 2 //dynamic, so the document needs a parser that
        // accepts comments.
        static const char* const kTypeComments[] = {"//static", "//kinematic", "//dynamic"};
        int type = int(body->GetType());
        value["type"] = type;
        if (type >= 0 && type <= 2)
            value["type"].setComment(std::string(kTypeComments[type]), Json::commentAfterOnSameLine);

        vecTo("position", body->GetPosition(), value);
        floatTo("angle", body->GetAngle(), value);
        vecTo("linearVelocity", body->GetLinearVelocity(), value);
        floatTo("angularVelocity", body->GetAngularVelocity(), value);
        // From here on a member is left out when it has the value its absence stands for: damping
        // 0, gravity scale 1, not a bullet. A reader has to fill in those same values.
        if (body->GetLinearDamping() != 0.0f)
            floatTo("linearDamping", body->GetLinearDamping(), value);
        if (body->GetAngularDamping() != 0.0f)
            floatTo("angularDamping", body->GetAngularDamping(), value);
        if (body->GetGravityScale() != 1.0f)
            floatTo("gravityScale", body->GetGravityScale(), value);
        if (body->IsBullet())
            value["bullet"] = true;
        if (!body->IsSleepingAllowed())
            value["allowSleep"] = false;
        // The absence of "awake" stands for a sleeping body, whereas the absence of "allowSleep"
        // or "active" stands for true.
        if (body->IsAwake())
            value["awake"] = true;
        if (!compat::IsActive(body))
            value["active"] = false;
        if (body->IsFixedRotation())
            value["fixedRotation"] = true;

        if (body->GetMass() != 0.0f)
            floatTo("massData-mass", body->GetMass(), value);
        b2Vec2 center = body->GetLocalCenter();
        if (center.x != 0.0f || center.y != 0.0f)
            vecTo("massData-center", center, value);
        // The inertia is written about the body origin (GetInertia(): the
        // central inertia plus m |c|^2). A body that rotates but has no
        // inertia about its centre writes none: m |c|^2 alone would read back
        // as zero central inertia, on which Box2D aborts. A body with fixed
        // rotation writes m |c|^2; reading ignores it, as Box2D does.
        float inertia = body->GetInertia();
        // With mass 2, centre (3,0) and central inertia 4, GetInertia() is 4 + 2 * 9 = 22, and 22
        // - 18 = 4 means that 22 is written. With no central inertia the sum is 18, the difference
        // is 0, and the member is left out unless the rotation is fixed.
        bool noCentralInertia = inertia - body->GetMass() * b2Dot(center, center) == 0.0f;
        if (inertia != 0.0f && (body->IsFixedRotation() || !noCentralInertia))
            floatTo("massData-I", inertia, value);

        // Hidden twins (see physics/two_sided.h) are not part of the
        // document; a twin sits just before its original and carries its
        // ghost flags.
        Json::ArrayIndex i = 0;
        // Follows every fixture, twins included, since the flags for a fixture come from its
        // direct neighbour in the list. For a list of twin, chain, circle, the chain becomes
        // element 0 with the twin's flags and the circle element 1 without any.
        const b2Fixture* previous = nullptr;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (!compat::IsTwin(f)) {
                compat::GhostFlags ghosts;
                bool twoSided = compat::IsTwinOf(previous, f);
                if (twoSided)
                    ghosts = compat::TwinGhostFlags(previous);
                // The counter advances for written fixtures alone, so skipped twins leave no null
                // gaps in the array.
                value["fixture"][i++] = fixture(f, twoSided ? &ghosts : nullptr);
            }
            previous = f;
        }
        return value;
    }

    // ghosts are the 2.3 ghost flags when they are known (a two-sided chain
    // or edge made by the reader); otherwise they follow from the shape.
    Value fixture(b2Fixture* fixture, const compat::GhostFlags* ghosts)
    {
        Value value;
        std::string name = m_owner.getFixtureName(fixture);
        if (!name.empty())
            value["name"] = name;

        // Each of these three is left out when it is 0. For friction this differs from the default
        // of b2FixtureDef, which is 0.2, so a reader must set 0 itself when the member is absent.
        if (fixture->GetRestitution() != 0.0f)
            floatTo("restitution", fixture->GetRestitution(), value);
        if (fixture->GetFriction() != 0.0f)
            floatTo("friction", fixture->GetFriction(), value);
        if (fixture->GetDensity() != 0.0f)
            floatTo("density", fixture->GetDensity(), value);
        if (fixture->IsSensor())
            value["sensor"] = true;

        // The values left out are the defaults of b2Filter. The bit masks are written as plain
        // integers even with hex floats: a mask of 0x0006 gives 6.
        const b2Filter& filter = fixture->GetFilterData();
        if (filter.categoryBits != 0x0001)
            value["filter-categoryBits"] = int(filter.categoryBits);
        if (filter.maskBits != 0xFFFF)
            value["filter-maskBits"] = int(filter.maskBits);
        if (filter.groupIndex != 0)
            value["filter-groupIndex"] = int(filter.groupIndex);

        shape(fixture->GetShape(), ghosts, value);
        return value;
    }

    Value joint(b2Joint* joint);

private:
    // Unlike floatTo(), this gives 1 no special form: with hex floats 1.0f becomes "3F800000", and
    // with numeric floats even 0 is stored as a real.
    void arrayElementTo(float f, Value& element)
    {
        if (m_owner.m_numericFloats)
            element = double(f);
        else if (f == 0.0f)
            element = 0;
        else
            element = floatToHex(f);
    }

    void shape(const b2Shape* shape, const compat::GhostFlags* ghosts, Value& value);
    void springTo(b2Joint* joint, float stiffness, float damping, const char* frequencyKey, const char* dampingKey,
                  Value& value);

    // The Writer borrows the Sorvex for its float mode, names and recorded springs, and fills its
    // index maps, so it must not outlive it.
    Sorvex& m_owner;
};

// Adds one member, named after the kind of shape, to the fixture's value. Ghost vertices are
// written together with a flag that says they are present; without them, both are left out.
template <class Value>
void Sorvex::Writer<Value>::shape(const b2Shape* shape, const compat::GhostFlags* ghosts, Value& value)
{
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
        Value& member = value["circle"];
        floatTo("radius", circle->m_radius, member);
        vecTo("center", circle->m_p, member);
        break;
    }
    case b2Shape::e_edge: {
        const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(shape);
        // Known flags settle each end on its own, so an edge may have a ghost at one end. Without
        // them the shape's single one-sided mark decides for both ends.
        bool hasVertex0 = ghosts ? ghosts->hasPrevious : edge->m_oneSided;
        bool hasVertex3 = ghosts ? ghosts->hasNext : edge->m_oneSided;
        Value& member = value["edge"];
        vecTo("vertex1", edge->m_vertex1, member);
        vecTo("vertex2", edge->m_vertex2, member);
        if (hasVertex0) {
            member["hasVertex0"] = true;
            vecTo("vertex0", edge->m_vertex0, member);
        }
        if (hasVertex3) {
            member["hasVertex3"] = true;
            vecTo("vertex3", edge->m_vertex3, member);
        }
        break;
    }
    case b2Shape::e_chain: {
        const b2ChainShape* chain = static_cast<const b2ChainShape*>(shape);
        Value& member = value["chain"];
        // The vertices go out as stored. Box2D keeps a loop as a chain whose last vertex repeats
        // the first, so a loop made from 4 points is written with 5.
        for (int32 i = 0; i < chain->m_count; ++i)
            vecTo("vertices", chain->m_vertices[i], member, i);
        bool hasPrevious, hasNext;
        if (ghosts) {
            hasPrevious = ghosts->hasPrevious;
            hasNext = ghosts->hasNext;
        } else {
            // A chain made directly through Box2D 2.4.1 always has ghosts; a
            // straight extrapolation is what a 2.3 chain without one did.
            hasPrevious = !(chain->m_prevVertex == compat::ExtrapolatedPrevVertex(chain->m_vertices, chain->m_count));
            hasNext = !(chain->m_nextVertex == compat::ExtrapolatedNextVertex(chain->m_vertices, chain->m_count));
        }
        if (hasPrevious) {
            member["hasPrevVertex"] = true;
            vecTo("prevVertex", chain->m_prevVertex, member);
        }
        if (hasNext) {
            member["hasNextVertex"] = true;
            vecTo("nextVertex", chain->m_nextVertex, member);
        }
        break;
    }
    case b2Shape::e_polygon: {
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
        Value& member = value["polygon"];
        for (int32 i = 0; i < polygon->m_count; ++i)
            vecTo("vertices", polygon->m_vertices[i], member, i);
        break;
    }
    default:
        // The fixture is still written, with its other members but no shape, and it keeps its
        // place in the array.
        printf("Unknown shape type : %d\n", int(shape->GetType()));
        break;
    }
}

// Gives back the frequency and damping ratio remembered for a joint, which spares them the
// rounding of a conversion from stiffness and damping. On false, spring is left as the caller set
// it.
bool Sorvex::recordedSpring(b2Joint* joint, float stiffness, float damping, SpringRecord& spring)
{
    auto found = m_jointSprings.find(joint);
    if (found == m_jointSprings.end())
        return false;
    // Trust the record only while it still yields the joint's spring.
    float k = 0.0f, d = 0.0f;
    // The record is converted again and compared exactly, bit-for-bit equal results being expected
    // while nothing has changed. After a call such as SetStiffness() with a new value the
    // comparison fails and the record is passed over.
    compat::SpringStiffness(joint, found->second.frequencyHz, found->second.dampingRatio, k, d);
    if (k != stiffness || d != damping)
        return false;
    spring = found->second;
    return true;
}

// Box2D 2.4 joints hold stiffness and damping, while the document holds frequency and damping
// ratio. The recorded pair is preferred; otherwise the pair is derived from the joint. The keys
// are parameters because wheel joints use other names than the rest.
template <class Value>
void Sorvex::Writer<Value>::springTo(b2Joint* joint, float stiffness, float damping, const char* frequencyKey,
                                     const char* dampingKey, Value& value)
{
    SpringRecord spring{0.0f, 0.0f};
    if (!m_owner.recordedSpring(joint, stiffness, damping, spring))
        compat::GetSpring(joint, spring.frequencyHz, spring.dampingRatio);
    floatTo(frequencyKey, spring.frequencyHz, value);
    floatTo(dampingKey, spring.dampingRatio, value);
}

namespace {

// b2PulleyJoint keeps its local anchors but offers no getter for them.
// Recomputing them from the world anchors (GetLocalPoint(GetAnchorA()))
// rounds, by more than the local range allows once a body is far from the
// origin, so they are read where the joint keeps them.
struct PulleyAnchors : public b2PulleyJoint
{
    // The protected member can be named through the derived class, and the resulting member
    // pointer has the type of the base. It therefore applies to any b2PulleyJoint, with no cast to
    // PulleyAnchors, which the object is not.
    static b2Vec2 LocalA(const b2PulleyJoint* joint) { return joint->*(&PulleyAnchors::m_localAnchorA); }
    static b2Vec2 LocalB(const b2PulleyJoint* joint) { return joint->*(&PulleyAnchors::m_localAnchorB); }
};

// A distance joint read as a 2.3 distance joint: rigid (minimum equal to
// maximum) for frequency 0, free between the library's limits otherwise.
bool MatchesDistanceForm(const b2DistanceJoint* joint, float frequencyHz)
{
    // A frequency above 0 asks for an unlimited maximum length. At frequency 0, a joint with
    // limits 2 and 2 matches, while one with limits 2 and 5 does not.
    if (frequencyHz > 0.0f)
        return joint->GetMaxLength() == FLT_MAX;
    return joint->GetMinLength() == joint->GetMaxLength();
}

} // namespace

// Builds the members shared by all joints first, then those of the type. A float setting is
// written even when it is 0, unlike in body() and fixture().
template <class Value>
Value Sorvex::Writer<Value>::joint(b2Joint* joint)
{
    Value value;
    // These are positions in the "body" array, so the body map has to be filled already. A body
    // that is not in the map gives 0.
    value["bodyA"] = m_owner.lookupBodyIndex(joint->GetBodyA());
    value["bodyB"] = m_owner.lookupBodyIndex(joint->GetBodyB());
    if (joint->GetCollideConnected())
        value["collideConnected"] = true;
    std::string name = m_owner.getJointName(joint);
    if (!name.empty())
        value["name"] = name;

    // Local anchors, axes and reference angles are written as the joint
    // stores them (equal to the anchors recomputed from the bodies, without
    // the rounding of a round trip through world coordinates).
    switch (joint->GetType()) {
    case e_revoluteJoint: {
        b2RevoluteJoint* j = static_cast<b2RevoluteJoint*>(joint);
        value["type"] = "revolute";
        vecTo("anchorA", j->GetLocalAnchorA(), value);
        vecTo("anchorB", j->GetLocalAnchorB(), value);
        floatTo("refAngle", j->GetReferenceAngle(), value);
        // The joint's current relative speed, a matter of how the bodies move now; "motorSpeed"
        // below is the speed the motor aims at.
        floatTo("jointSpeed", j->GetJointSpeed(), value);
        // Limits and motor values are written whether or not they are enabled, so a disabled limit
        // keeps its range in the document.
        value["enableLimit"] = j->IsLimitEnabled();
        floatTo("lowerLimit", j->GetLowerLimit(), value);
        floatTo("upperLimit", j->GetUpperLimit(), value);
        value["enableMotor"] = j->IsMotorEnabled();
        floatTo("motorSpeed", j->GetMotorSpeed(), value);
        floatTo("maxMotorTorque", j->GetMaxMotorTorque(), value);
        break;
    }
    case e_prismaticJoint: {
        b2PrismaticJoint* j = static_cast<b2PrismaticJoint*>(joint);
        value["type"] = "prismatic";
        vecTo("anchorA", j->GetLocalAnchorA(), value);
        vecTo("anchorB", j->GetLocalAnchorB(), value);
        vecTo("localAxisA", j->GetLocalAxisA(), value);
        floatTo("refAngle", j->GetReferenceAngle(), value);
        value["enableLimit"] = j->IsLimitEnabled();
        floatTo("lowerLimit", j->GetLowerLimit(), value);
        floatTo("upperLimit", j->GetUpperLimit(), value);
        value["enableMotor"] = j->IsMotorEnabled();
        floatTo("maxMotorForce", j->GetMaxMotorForce(), value);
        floatTo("motorSpeed", j->GetMotorSpeed(), value);
        break;
    }
    case e_distanceJoint: {
        b2DistanceJoint* j = static_cast<b2DistanceJoint*>(joint);
        SpringRecord spring{0.0f, 0.0f};
        // Both the spring and the length limits must still fit the record. If they do, the joint
        // is written as "distance" without asking IsRope(); if not, the rope test comes first.
        bool recorded = m_owner.recordedSpring(joint, j->GetStiffness(), j->GetDamping(), spring) &&
                        MatchesDistanceForm(j, spring.frequencyHz);
        vecTo("anchorA", j->GetLocalAnchorA(), value);
        vecTo("anchorB", j->GetLocalAnchorB(), value);
        // A rope is a distance joint in Box2D 2.4 but has a type of its own in the document, with
        // a maximum length in place of length and spring. The break leaves the switch before those
        // are written.
        if (!recorded && compat::IsRope(joint)) {
            value["type"] = "rope";
            floatTo("maxLength", j->GetMaxLength(), value);
            break;
        }
        value["type"] = "distance";
        floatTo("length", j->GetLength(), value);
        if (recorded) {
            floatTo("frequency", spring.frequencyHz, value);
            floatTo("dampingRatio", spring.dampingRatio, value);
        } else {
            springTo(joint, j->GetStiffness(), j->GetDamping(), "frequency", "dampingRatio", value);
        }
        break;
    }
    case e_pulleyJoint: {
        b2PulleyJoint* j = static_cast<b2PulleyJoint*>(joint);
        value["type"] = "pulley";
        vecTo("groundAnchorA", j->GetGroundAnchorA(), value);
        vecTo("groundAnchorB", j->GetGroundAnchorB(), value);
        vecTo("anchorA", PulleyAnchors::LocalA(j), value);
        vecTo("anchorB", PulleyAnchors::LocalB(j), value);
        // The lengths are measured from the bodies' present positions: a ground anchor at (0,10)
        // and a body anchor at (0,4) give 6. Ground anchors are world points, so the body's world
        // anchor is the one to subtract.
        floatTo("lengthA", (j->GetGroundAnchorA() - j->GetAnchorA()).Length(), value);
        floatTo("lengthB", (j->GetGroundAnchorB() - j->GetAnchorB()).Length(), value);
        floatTo("ratio", j->GetRatio(), value);
        break;
    }
    case e_mouseJoint: {
        b2MouseJoint* j = static_cast<b2MouseJoint*>(joint);
        value["type"] = "mouse";
        // Target and anchor are both world points here, whereas "anchorB" of the other joints is
        // in the body's local coordinates.
        vecTo("target", j->GetTarget(), value);
        vecTo("anchorB", j->GetAnchorB(), value);
        floatTo("maxForce", j->GetMaxForce(), value);
        springTo(joint, j->GetStiffness(), j->GetDamping(), "frequency", "dampingRatio", value);
        break;
    }
    case e_gearJoint: {
        b2GearJoint* j = static_cast<b2GearJoint*>(joint);
        value["type"] = "gear";
        // Positions in the "joint" array. Both joints were indexed in the first pass of
        // elements(), before any gear joint is built.
        value["joint1"] = m_owner.lookupJointIndex(j->GetJoint1());
        value["joint2"] = m_owner.lookupJointIndex(j->GetJoint2());
        // Written as a real in both float modes, so it does not appear as hex text or as the
        // integers 0 and 1.
        value["ratio"] = double(j->GetRatio());
        break;
    }
    case e_wheelJoint: {
        b2WheelJoint* j = static_cast<b2WheelJoint*>(joint);
        value["type"] = "wheel";
        vecTo("anchorA", j->GetLocalAnchorA(), value);
        vecTo("anchorB", j->GetLocalAnchorB(), value);
        vecTo("localAxisA", j->GetLocalAxisA(), value);
        value["enableMotor"] = j->IsMotorEnabled();
        floatTo("motorSpeed", j->GetMotorSpeed(), value);
        floatTo("maxMotorTorque", j->GetMaxMotorTorque(), value);
        springTo(joint, j->GetStiffness(), j->GetDamping(), "springFrequency", "springDampingRatio", value);
        break;
    }
    case e_weldJoint: {
        b2WeldJoint* j = static_cast<b2WeldJoint*>(joint);
        value["type"] = "weld";
        vecTo("anchorA", j->GetLocalAnchorA(), value);
        vecTo("anchorB", j->GetLocalAnchorB(), value);
        floatTo("refAngle", j->GetReferenceAngle(), value);
        break;
    }
    case e_frictionJoint: {
        b2FrictionJoint* j = static_cast<b2FrictionJoint*>(joint);
        value["type"] = "friction";
        vecTo("anchorA", j->GetLocalAnchorA(), value);
        vecTo("anchorB", j->GetLocalAnchorB(), value);
        floatTo("maxForce", j->GetMaxForce(), value);
        floatTo("maxTorque", j->GetMaxTorque(), value);
        break;
    }
    default:
        // The value returned still has the bodies and any name but no "type", and elements() gives
        // it an index like any other joint.
        printf("Unknown joint type not stored in snapshot : %d\n", int(joint->GetType()));
        break;
    }
    return value;
}

// ---------------------------------------------------------------------------
// The public writing operations

namespace {

// Text for a document file, passed on as it is rendered.
class FileSink : public worldjson::TextSink
{
public:
    // Keeps a reference, so the file has to outlive the sink. A false result from write() makes
    // the renderer discard all later text and stream() stop its walk.
    explicit FileSink(worldjson::DocumentFile& file) : m_file(file) {}
    bool write(const std::string& text) override { return m_file.write(text.data(), text.size()); }

private:
    worldjson::DocumentFile& m_file;
};

class StringSink : public worldjson::TextSink
{
public:
    explicit StringSink(std::string& text) : m_text(text) {}
    bool write(const std::string& text) override
    {
        // Refuses nothing; if the string cannot grow, std::bad_alloc passes through the renderer
        // to writeToString().
        m_text += text;
        return true;
    }

private:
    std::string& m_text;
};

} // namespace

// Returns true when commit() succeeds. As a side effect, the index maps describe this world
// afterwards, since elements() refills them during the walk.
bool Sorvex::saveToFile(b2World* world, const char* filename)
{
    if (world == nullptr || filename == nullptr)
        return false;
    // Where it goes is decided first: a refused destination costs nothing.
    // The text goes to the file as it is made, so a document of any size
    // needs only the memory of one body or joint. Memory that runs out
    // ends the write as a full disk does.
    worldjson::DocumentFile file(filename);
    // The file is declared outside the try block so that the handler can still reach it and
    // abandon it with the reason, ENOMEM.
    try {
        if (!file.open())
            return false;
        FileSink sink(file);
        Writer<worldjson::TextNode>(*this).stream(world, worldjson::TextStyle::StyledStream, sink);
        return file.commit();
    } catch (const std::bad_alloc&) {
        file.abandon(ENOMEM);
        return false;
    }
}

// An empty string means a null world or a lack of memory. A written document is not empty, since
// head() puts members into every root.
std::string Sorvex::writeToString(b2World* world)
{
    if (world == nullptr)
        return std::string();
    // The same text as Json::StyledWriter().write(b2j(world)), without
    // building a Json::Value (see styled_text.h).
    try {
        std::string text;
        StringSink sink(text);
        Writer<worldjson::TextNode>(*this).stream(world, worldjson::TextStyle::Styled, sink);
        return text;
    } catch (const std::bad_alloc&) {
        printf("Could not write the document (%s)\n", strerror(ENOMEM));
        return std::string();
    }
}

// Unlike saveToFile() and writeToString(), the b2j() overloads use the pointer unchecked, so it
// must not be null.
Json::Value Sorvex::b2j(b2World* world) { return Writer<Json::Value>(*this).world(world); }
Json::Value Sorvex::b2j(b2Body* body) { return Writer<Json::Value>(*this).body(body); }
// Does not fill the index maps: body and joint references come from what the maps hold at the
// time, and objects absent from them are written as 0.
Json::Value Sorvex::b2j(b2Joint* joint) { return Writer<Json::Value>(*this).joint(joint); }

// Here no walk over the body's list supplies the neighbouring twin, so the ghost flags are asked
// for directly. They are passed on only if the call reports them; otherwise shape() derives them.
Json::Value Sorvex::b2j(b2Fixture* fixture)
{
    compat::GhostFlags ghosts;
    bool twoSided = compat::GetGhostFlags(fixture, &ghosts);
    return Writer<Json::Value>(*this).fixture(fixture, twoSided ? &ghosts : nullptr);
}

void Sorvex::floatToJson(const char* name, float f, Json::Value& value)
{
    Writer<Json::Value>(*this).floatTo(name, f, value);
}

void Sorvex::vecToJson(const char* name, b2Vec2 v, Json::Value& value, int index)
{
    Writer<Json::Value>(*this).vecTo(name, v, value, index);
}

// ---------------------------------------------------------------------------
// Names and indices

void Sorvex::setBodyName(b2Body* body, const char* name) { m_bodyNames[body] = name ? name : ""; }
// A null name is stored as an empty one. Both read back as an empty string, for which the writer
// leaves out the "name" member.
void Sorvex::setFixtureName(b2Fixture* fixture, const char* name) { m_fixtureNames[fixture] = name ? name : ""; }
void Sorvex::setJointName(b2Joint* joint, const char* name) { m_jointNames[joint] = name ? name : ""; }

namespace {

// Uses find() rather than operator[], so asking for an unnamed object adds no entry to the map.
template <class Key>
std::string NameOf(const std::map<Key*, std::string>& names, Key* object)
{
    auto found = names.find(object);
    return found == names.end() ? std::string() : found->second;
}

// An object that is not in the map gives 0, the same number as the first element, so the result
// alone does not tell whether it was found.
template <class Key>
int IndexOf(const std::map<Key*, int>& indices, Key* object)
{
    auto found = indices.find(object);
    return found == indices.end() ? 0 : found->second;
}

} // namespace

std::string Sorvex::getBodyName(b2Body* body) { return NameOf(m_bodyNames, body); }
std::string Sorvex::getFixtureName(b2Fixture* fixture) { return NameOf(m_fixtureNames, fixture); }
std::string Sorvex::getJointName(b2Joint* joint) { return NameOf(m_jointNames, joint); }
int Sorvex::lookupBodyIndex(b2Body* body) { return IndexOf(m_bodyIndexMap, body); }
int Sorvex::lookupJointIndex(b2Joint* joint) { return IndexOf(m_jointIndexMap, joint); }
