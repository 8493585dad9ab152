// Reading: a JSON document to a new world, plus the lookups by name.
//
// Documents are outside input. Every value is checked for its JSON type and
// its range before Box2D sees it (Box2D 2.4.1 aborts on bad arguments); the
// checks live in document_checks.h and document_fields.h, and this file
// builds what passed them, from a simdjson document or a JsonCpp tree alike
// (json_values.h). An object that fails a check is skipped with one line on
// standard output.
#include "worldjson/sorvex.h"

#include "physics/two_sided.h"
#include "worldjson/document_checks.h"
#include "worldjson/document_fields.h"
#include "worldjson/document_files.h"
#include "worldjson/document_text.h"
#include "worldjson/json_values.h"
#include "worldjson/value_limits.h"
#include "worldjson/world_limits.h"

#include <sys/mman.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

using namespace worldjson;

namespace {

// A joint whose "type" is "gear" (read in the second pass).
template <class Value>
bool IsGearJoint(const Value& joint)
{
    Value type = Member(joint, "type");
    return type.exists() && type.isString() && type.string() == "gear";
}

// The number of elements of an array; 0 for no value.
template <class Value>
size_t SizeOf(const Value& array)
{
    return array.exists() ? array.size() : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The reader proper: the state of one read and its checks.

template <class Value>
class Sorvex::Reader
{
public:
    explicit Reader(Sorvex& owner) : m_owner(owner) {}

    // Builds the world into `world` (set as soon as it exists, so a caller
    // can delete what was half built if anything throws).
    void world(const Value& root, b2World*& world);
    b2Body* body(b2World* world, const Value& value, size_t index);
    // With a plan (a dynamic body being read), the fixture is created
    // without density and the plan gives it its density later.
    b2Fixture* fixture(b2Body* body, const Value& value, size_t bodyIndex, size_t index,
                       DensityPlan* plan = nullptr);
    b2Joint* joint(b2World* world, const Value& value, size_t index);

private:
    // Prints the reason an object was skipped and keeps it for the caller.
    void skip(const std::string& object, const std::string& problem)
    {
        std::string line = "Skipped " + object + ": " + problem;
        printf("%s\n", line.c_str());
        m_owner.m_readProblems.push_back(line);
    }

    // The elements after the first null one of an array, at `nullIndex`:
    // reading never gets to them, so when any of them is not null they are
    // reported in one line.
    void skipAfterNull(const char* kind, const char* kinds, const std::string& owner, const Value& array,
                       size_t nullIndex)
    {
        if (!array.exists() || nullIndex + 1 >= array.size())
            return;
        typename Value::Elements elements(array);
        bool lostAny = false;
        for (size_t i = 0; i < array.size(); ++i) {
            Value element = elements.next();
            lostAny = lostAny || (i > nullIndex && !element.isNull());
        }
        if (!lostAny)
            return;
        size_t lost = array.size() - nullIndex - 1;
        std::string first = std::to_string(nullIndex + 1);
        std::string object = lost == 1 ? std::string(kind) + " " + first
                                       : std::string(kinds) + " " + first + " to " + std::to_string(nullIndex + lost);
        skip(object + owner, std::string(lost == 1 ? "it comes" : "they come") + " after the null element " +
                                 std::to_string(nullIndex) + ", which ends the \"" + kind + "\" array");
    }

    bool readJointBodies(Fields<Value>& fields, b2JointDef& def, int bodyA, int bodyB);

    Sorvex& m_owner;
    // Terms of Box2D's mass sums that fixture checks may add up exactly
    // (DensityPlan): about a tenth of a second's work.
    int64_t m_exactMassTerms = int64_t(1) << 26;
};

template <class Value>
void Sorvex::Reader<Value>::world(const Value& root, b2World*& world)
{
    world = nullptr;
    m_owner.m_readBodies.clear();
    m_owner.m_readJoints.clear();
    m_owner.m_readProblems.clear();

    if (!root.isObject() && !root.isNull()) {
        skip("world", "the document is not a JSON object");
        return;
    }
    Fields<Value> fields(root);
    b2Vec2 gravity = fields.vector("gravity", b2Vec2(0.0f, 0.0f), kCoordinateRange);
    bool allowSleep = fields.flag("allowSleep", false);
    bool autoClearForces = fields.flag("autoClearForces", false);
    bool warmStarting = fields.flag("warmStarting", false);
    bool continuousPhysics = fields.flag("continuousPhysics", false);
    bool subStepping = fields.flag("subStepping", false);
    Value bodies = fields.array("body");
    Value joints = fields.array("joint");
    if (fields.failed()) {
        skip("world", fields.problem());
        return;
    }

    world = new b2World(gravity);
    world->SetAllowSleeping(allowSleep);
    world->SetAutoClearForces(autoClearForces);
    world->SetWarmStarting(warmStarting);
    world->SetContinuousPhysics(continuousPhysics);
    world->SetSubStepping(subStepping);

    bool noted = false;
    if (!autoClearForces) {
        printf("Note: world is not set to auto clear forces.\n");
        noted = true;
    }
    if (warmStarting) {
        printf("Note: world is set to use warm starting.\n");
        noted = true;
    }
    if (continuousPhysics) {
        printf("Note: world is set to use continuous physics.\n");
        noted = true;
    }
    if (subStepping) {
        printf("Note: world is set to use sub stepping.\n");
        noted = true;
    }
    if (noted)
        printf("Recreated behaviour may differ from original.\n");

    // Each array is read up to its first null element.
    size_t bodyCount = 0;
    typename Value::Elements bodyValues(bodies);
    for (size_t size = SizeOf(bodies); bodyCount < size; ++bodyCount) {
        Value value = bodyValues.next();
        if (value.isNull())
            break;
        m_owner.m_readBodies.push_back(body(world, value, bodyCount));
    }
    skipAfterNull("body", "bodies", "", bodies, bodyCount);
    // Gear joints after the others, so the joints they couple exist.
    size_t jointCount = 0;
    typename Value::Elements jointValues(joints);
    for (size_t size = SizeOf(joints); jointCount < size; ++jointCount) {
        Value value = jointValues.next();
        if (value.isNull())
            break;
        if (!IsGearJoint(value))
            m_owner.m_readJoints.push_back(joint(world, value, jointCount));
    }
    typename Value::Elements gearValues(joints);
    for (size_t i = 0; i < jointCount; ++i) {
        Value value = gearValues.next();
        if (IsGearJoint(value))
            m_owner.m_readJoints.push_back(joint(world, value, i));
    }
    skipAfterNull("joint", "joints", "", joints, jointCount);

    // The first step pairs every proxy with every proxy its box overlaps,
    // in buffers Box2D cannot grow past a bound (see value_limits.h). Only
    // worlds that may pass it are counted.
    if (MayPairMoreThan(*world, kMaxProxyPairs) && CountProxyPairs(*world, kMaxProxyPairs) > kMaxProxyPairs) {
        m_owner.forgetObjectsOf(world);
        delete world;
        world = nullptr;
        m_owner.m_readBodies.clear();
        m_owner.m_readJoints.clear();
        skip("world", "its fixtures overlap in more than " + std::to_string(kMaxProxyPairs) +
                          " pairs, more than Box2D can pair in one step");
    }
}

template <class Value>
b2Body* Sorvex::Reader<Value>::body(b2World* world, const Value& value, size_t index)
{
    if (!value.isObject()) {
        skip(Describe("body", index, ""), "it is not an object");
        return nullptr;
    }
    Fields<Value> fields(value);
    std::string name = fields.text("name");
    if (fields.failed()) {
        skip(Describe("body", index, ""), fields.problem());
        return nullptr;
    }

    b2BodyDef def;
    def.type = b2BodyType(fields.integer("type", 0, 0, 2));
    def.position = fields.vector("position", b2Vec2(0.0f, 0.0f), kStateRange);
    def.angle = fields.number("angle", 0.0f, kStateRange);
    def.linearVelocity = fields.vector("linearVelocity", b2Vec2(0.0f, 0.0f), kStateRange);
    def.angularVelocity = fields.number("angularVelocity", 0.0f, kStateRange);
    def.linearDamping = fields.number("linearDamping", 0.0f, kNonNegativeRange);
    def.angularDamping = fields.number("angularDamping", 0.0f, kNonNegativeRange);
    def.gravityScale = fields.number("gravityScale", 1.0f, kSignedRange);
    def.allowSleep = fields.flag("allowSleep", true);
    def.awake = fields.flag("awake", false);
    def.fixedRotation = fields.flag("fixedRotation", false);
    def.bullet = fields.flag("bullet", false);
    compat::SetActive(def, fields.flag("active", true));

    b2MassData massData;
    massData.mass = fields.number("massData-mass", 0.0f, kMassRange);
    massData.center = fields.vector("massData-center", b2Vec2(0.0f, 0.0f), kCoordinateRange);
    massData.I = fields.number("massData-I", 0.0f, kInertiaRange);
    Value fixtures = fields.array("fixture");

    if (fields.failed()) {
        skip(Describe("body", index, name), fields.problem());
        return nullptr;
    }

    // Box2D keeps the velocity of the centre of mass, and when a body's
    // centre moves (as its fixtures and mass data arrive) it adds the
    // angular velocity times that shift, so that the body's origin keeps its
    // velocity. The document holds the centre's velocity: an awake body gets
    // it back once its mass is set; an asleep one cannot be given a velocity
    // without waking it, so its definition is offset by the shift instead.
    bool dynamic = def.type == b2_dynamicBody;
    b2Vec2 velocity = def.linearVelocity;
    if (dynamic && !def.awake && def.angularVelocity != 0.0f) {
        b2Transform transform(def.position, b2Rot(def.angle));
        b2Vec2 shift = b2Mul(transform, massData.center) - def.position;
        def.linearVelocity = velocity - b2Cross(def.angularVelocity, shift);
        if (!def.linearVelocity.IsValid()) {
            skip(Describe("body", index, name),
                 "\"angularVelocity\" about \"massData-center\" gives its origin a velocity beyond the float range");
            return nullptr;
        }
    }

    b2Body* body = world->CreateBody(&def);
    std::string massProblem = MassDataProblem(body, massData);
    if (!massProblem.empty()) {
        world->DestroyBody(body);
        skip(Describe("body", index, name), massProblem);
        return nullptr;
    }
    if (!name.empty())
        m_owner.m_bodyNames[body] = name;

    if (fixtures.exists()) {
        DensityPlan plan(def.fixedRotation, m_exactMassTerms);
        size_t count = 0;
        typename Value::Elements fixtureValues(fixtures);
        for (size_t size = SizeOf(fixtures); count < size; ++count) {
            Value value = fixtureValues.next();
            if (value.isNull())
                break;
            fixture(body, value, index, count, dynamic ? &plan : nullptr);
        }
        skipAfterNull("fixture", "fixtures", " of body " + std::to_string(index), fixtures, count);
        std::string fixtureProblem = plan.finish(body);
        if (!fixtureProblem.empty()) {
            m_owner.m_bodyNames.erase(body);
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                m_owner.m_fixtureNames.erase(f);
            world->DestroyBody(body);
            skip(Describe("body", index, name), fixtureProblem);
            return nullptr;
        }
    }
    body->SetMassData(&massData);
    if (dynamic && body->IsAwake() && !(body->GetLinearVelocity() == velocity))
        body->SetLinearVelocity(velocity);
    return body;
}

template <class Value>
b2Fixture* Sorvex::Reader<Value>::fixture(b2Body* body, const Value& value, size_t bodyIndex, size_t index,
                                          DensityPlan* plan)
{
    std::string name;
    // Named only when something is skipped.
    auto object = [&] { return Describe("fixture", index, name) + " of body " + std::to_string(bodyIndex); };
    if (!value.isObject()) {
        skip(object(), "it is not an object");
        return nullptr;
    }
    Fields<Value> fields(value);
    name = fields.text("name");

    b2FixtureDef def;
    def.restitution = fields.number("restitution", 0.0f, kNonNegativeRange);
    def.friction = fields.number("friction", 0.0f, kNonNegativeRange);
    def.density = fields.number("density", 0.0f, kNonNegativeQuantityRange);
    def.isSensor = fields.flag("sensor", false);
    def.filter.categoryBits = uint16(fields.integer("filter-categoryBits", 1, 0, 0xFFFF));
    def.filter.maskBits = uint16(fields.integer("filter-maskBits", 0xFFFF, 0, 0xFFFF));
    def.filter.groupIndex = int16(fields.integer("filter-groupIndex", 0, -32768, 32767));

    static const char* const kShapes[] = {"circle", "edge", "loop", "chain", "polygon"};
    const char* shapeKey = nullptr;
    for (const char* key : kShapes) {
        if (fields.member(key).exists()) {
            shapeKey = key;
            break;
        }
    }
    if (fields.failed()) {
        skip(object(), fields.problem());
        return nullptr;
    }
    if (shapeKey == nullptr) {
        skip(object(), "it has no shape");
        return nullptr;
    }
    Value shapeValue = fields.member(shapeKey);
    if (!shapeValue.isObject()) {
        skip(object(), "\"" + std::string(shapeKey) + "\" is not an object");
        return nullptr;
    }

    Fields<Value> shape(shapeValue, shapeKey);
    b2CircleShape circle;
    b2PolygonShape polygon;
    compat::Edge23 edge;
    std::vector<b2Vec2> vertices;
    compat::GhostFlags ghosts;
    b2Vec2 prevVertex(0.0f, 0.0f), nextVertex(0.0f, 0.0f);

    if (shapeKey == kShapes[0]) {
        circle.m_radius = shape.number("radius", 0.0f, kLengthRange);
        circle.m_p = shape.vector("center", b2Vec2(0.0f, 0.0f), kCoordinateRange);
        def.shape = &circle;
    } else if (shapeKey == kShapes[1]) {
        edge.vertex1 = shape.vector("vertex1", b2Vec2(0.0f, 0.0f), kCoordinateRange);
        edge.vertex2 = shape.vector("vertex2", b2Vec2(0.0f, 0.0f), kCoordinateRange);
        edge.ghosts.hasPrevious = shape.flag("hasVertex0", false);
        edge.ghosts.hasNext = shape.flag("hasVertex3", false);
        if (edge.ghosts.hasPrevious)
            edge.vertex0 = shape.vector("vertex0", b2Vec2(0.0f, 0.0f), kCoordinateRange);
        if (edge.ghosts.hasNext)
            edge.vertex3 = shape.vector("vertex3", b2Vec2(0.0f, 0.0f), kCoordinateRange);
        if (!shape.failed() && b2DistanceSquared(edge.vertex1, edge.vertex2) <= b2_linearSlop * b2_linearSlop)
            shape.fail("the edge's vertices are too close together");
    } else if (shapeKey == kShapes[2] || shapeKey == kShapes[3]) {
        bool loop = shapeKey == kShapes[2];
        shape.vertices("vertices", vertices, loop ? 3 : 2, SIZE_MAX);
        if (!loop) {
            ghosts.hasPrevious = shape.flag("hasPrevVertex", false);
            ghosts.hasNext = shape.flag("hasNextVertex", false);
            if (ghosts.hasPrevious)
                prevVertex = shape.vector("prevVertex", b2Vec2(0.0f, 0.0f), kCoordinateRange);
            if (ghosts.hasNext)
                nextVertex = shape.vector("nextVertex", b2Vec2(0.0f, 0.0f), kCoordinateRange);
        }
        if (!shape.failed() && !compat::IsValidChain(vertices.data(), int32(vertices.size()), loop))
            shape.fail("consecutive vertices are too close together");
    } else {
        shape.vertices("vertices", vertices, 3, b2_maxPolygonVertices);
        if (!shape.failed()) {
            if (compat::IsValidPolygon(vertices.data(), int32(vertices.size()))) {
                polygon.Set(vertices.data(), int32(vertices.size()));
                def.shape = &polygon;
            } else {
                shape.fail("its vertices are collinear, coincide or enclose no area");
            }
        }
    }
    if (shape.failed()) {
        skip(object(), shape.problem());
        return nullptr;
    }
    // Box2D recomputes a dynamic body's mass as the fixture is added: it
    // aborts when the inertia about the centre of mass rounds away, and a
    // mass or inertia too small to invert poisons the body (only circles and
    // polygons have mass).
    std::string massProblem = plan ? plan->problem(def, bodyIndex) : FixtureMassProblem(body, def, bodyIndex);
    if (!massProblem.empty()) {
        skip(object(), massProblem);
        return nullptr;
    }
    float density = def.density;
    if (plan)
        def.density = 0.0f;

    b2Fixture* fixture = nullptr;
    if (shapeKey == kShapes[0]) {
        fixture = body->CreateFixture(&def);
    } else if (shapeKey == kShapes[1]) {
        fixture = compat::CreateEdgeFixture(body, def, edge);
    } else if (shapeKey == kShapes[2]) {
        fixture = compat::CreateLoopFixture(body, def, vertices.data(), int32(vertices.size()));
    } else if (shapeKey == kShapes[3]) {
        fixture = compat::CreateChainFixture(body, def, vertices.data(), int32(vertices.size()), ghosts,
                                             prevVertex, nextVertex);
    } else {
        fixture = body->CreateFixture(&def);
    }
    if (plan)
        plan->add(fixture, density, def);
    if (!name.empty())
        m_owner.m_fixtureNames[fixture] = name;
    return fixture;
}

// Sets the definition's bodies from the read bodies; false with a problem
// when either was skipped or both are the same body.
template <class Value>
bool Sorvex::Reader<Value>::readJointBodies(Fields<Value>& fields, b2JointDef& def, int bodyA, int bodyB)
{
    def.bodyA = m_owner.m_readBodies[size_t(bodyA)];
    def.bodyB = m_owner.m_readBodies[size_t(bodyB)];
    if (def.bodyA == nullptr)
        fields.fail("\"bodyA\" is body " + std::to_string(bodyA) + ", which was skipped");
    else if (def.bodyB == nullptr)
        fields.fail("\"bodyB\" is body " + std::to_string(bodyB) + ", which was skipped");
    else if (def.bodyA == def.bodyB)
        fields.fail("\"bodyA\" and \"bodyB\" are the same body");
    def.collideConnected = fields.flag("collideConnected", false);
    return !fields.failed();
}

namespace {

// The joint definitions of every kind the format knows, filled from the
// document; only the one of the joint's kind is used.
struct JointDefs
{
    b2RevoluteJointDef revolute;
    b2PrismaticJointDef prismatic;
    b2DistanceJointDef distance;
    b2PulleyJointDef pulley;
    b2MouseJointDef mouse;
    b2GearJointDef gear;
    b2WheelJointDef wheel;
    b2WeldJointDef weld;
    b2FrictionJointDef friction;
    b2RopeJointDef rope;
};

bool IsGearable(const b2Joint* joint)
{
    return joint && (joint->GetType() == e_revoluteJoint || joint->GetType() == e_prismaticJoint);
}

} // namespace

template <class Value>
b2Joint* Sorvex::Reader<Value>::joint(b2World* world, const Value& value, size_t index)
{
    if (!value.isObject()) {
        skip(Describe("joint", index, ""), "it is not an object");
        return nullptr;
    }
    Fields<Value> fields(value);
    std::string name = fields.text("name");
    auto object = [&] { return Describe("joint", index, name); };
    int bodyA = fields.integer("bodyA", 0, INT_MIN, INT_MAX);
    int bodyB = fields.integer("bodyB", 0, INT_MIN, INT_MAX);
    if (fields.failed()) {
        skip(object(), fields.problem());
        return nullptr;
    }
    size_t bodyCount = m_owner.m_readBodies.size();
    if (unsigned(bodyA) >= bodyCount || unsigned(bodyB) >= bodyCount) {
        bool first = unsigned(bodyA) >= bodyCount;
        skip(object(), std::string(first ? "\"bodyA\" (" : "\"bodyB\" (") + std::to_string(first ? bodyA : bodyB) +
                           ") is not the index of a body");
        return nullptr;
    }

    Value typeValue = fields.member("type");
    std::string type = typeValue.exists() && typeValue.isString() ? std::string(typeValue.string()) : std::string();
    const char* typeBegin = type.data();
    const b2Vec2 zero(0.0f, 0.0f);
    JointDefs defs;
    b2JointDef* def = nullptr;
    b2GearJointDef* gear = nullptr;
    SpringRecord spring{0.0f, 0.0f};
    b2Vec2 mouseTarget = zero;

    if (type == "revolute") {
        b2RevoluteJointDef& d = defs.revolute;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinateRange);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinateRange);
        d.referenceAngle = fields.number("refAngle", 0.0f, kSignedRange);
        d.enableLimit = fields.flag("enableLimit", false);
        d.lowerAngle = fields.number("lowerLimit", 0.0f, kSignedRange);
        d.upperAngle = fields.number("upperLimit", 0.0f, kSignedRange);
        d.enableMotor = fields.flag("enableMotor", false);
        d.motorSpeed = fields.number("motorSpeed", 0.0f, kSignedRange);
        d.maxMotorTorque = fields.number("maxMotorTorque", 0.0f, kNonNegativeQuantityRange);
        def = &d;
    } else if (type == "prismatic") {
        b2PrismaticJointDef& d = defs.prismatic;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinateRange);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinateRange);
        d.localAxisA = fields.member("localAxisA").exists() ? fields.vector("localAxisA", zero, kCoordinateRange)
                                                   : fields.vector("localAxis1", zero, kCoordinateRange);
        d.referenceAngle = fields.number("refAngle", 0.0f, kSignedRange);
        d.enableLimit = fields.flag("enableLimit", false);
        d.lowerTranslation = fields.number("lowerLimit", 0.0f, kCoordinateRange);
        d.upperTranslation = fields.number("upperLimit", 0.0f, kCoordinateRange);
        d.enableMotor = fields.flag("enableMotor", false);
        d.motorSpeed = fields.number("motorSpeed", 0.0f, kSignedRange);
        d.maxMotorForce = fields.number("maxMotorForce", 0.0f, kNonNegativeQuantityRange);
        if (!fields.failed() && !IsUsableAxis(d.localAxisA))
            fields.fail("\"localAxisA\" has no length");
        if (!fields.failed() && d.lowerTranslation > d.upperTranslation)
            fields.fail("\"lowerLimit\" is above \"upperLimit\"");
        def = &d;
    } else if (type == "distance") {
        b2DistanceJointDef& d = defs.distance;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinateRange);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinateRange);
        d.length = fields.number("length", 0.0f, kLengthRange);
        spring.frequencyHz = fields.number("frequency", 0.0f, kNonNegativeRange);
        spring.dampingRatio = fields.number("dampingRatio", 0.0f, kNonNegativeRange);
        def = &d;
    } else if (type == "pulley") {
        b2PulleyJointDef& d = defs.pulley;
        d.groundAnchorA = fields.vector("groundAnchorA", zero, kStateRange);
        d.groundAnchorB = fields.vector("groundAnchorB", zero, kStateRange);
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinateRange);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinateRange);
        d.lengthA = fields.number("lengthA", 0.0f, kStateLengthRange);
        d.lengthB = fields.number("lengthB", 0.0f, kStateLengthRange);
        d.ratio = fields.number("ratio", 0.0f, kSignedRange);
        if (!fields.failed() && d.ratio == 0.0f)
            fields.fail("\"ratio\" is 0 or missing");
        def = &d;
    } else if (type == "mouse") {
        b2MouseJointDef& d = defs.mouse;
        d.target = fields.vector("anchorB", zero, kStateRange);
        mouseTarget = fields.vector("target", zero, kStateRange);
        d.maxForce = fields.number("maxForce", 0.0f, kNonNegativeQuantityRange);
        spring.frequencyHz = fields.number("frequency", 0.0f, kNonNegativeRange);
        spring.dampingRatio = fields.number("dampingRatio", 0.0f, kNonNegativeRange);
        def = &d;
    } else if (type == "gear") {
        b2GearJointDef& d = defs.gear;
        const std::vector<b2Joint*>& joints = m_owner.m_readJoints;
        int joint1 = fields.integer("joint1", 0, INT_MIN, INT_MAX);
        int joint2 = fields.integer("joint2", 0, INT_MIN, INT_MAX);
        d.ratio = fields.number("ratio", 0.0f, kSignedRange);
        const char* keys[] = {"joint1", "joint2"};
        int indices[] = {joint1, joint2};
        b2Joint** coupled[] = {&d.joint1, &d.joint2};
        for (int k = 0; k < 2 && !fields.failed(); ++k) {
            std::string key = std::string("\"") + keys[k] + "\" (" + std::to_string(indices[k]) + ")";
            if (unsigned(indices[k]) >= joints.size())
                fields.fail(key + " is not the index of a joint read before");
            else if (joints[size_t(indices[k])] == nullptr)
                fields.fail(key + " is a joint that was skipped");
            else if (!IsGearable(joints[size_t(indices[k])]))
                fields.fail(key + " is not a revolute or prismatic joint");
            else if (joints[size_t(indices[k])]->GetBodyB()->GetType() != b2_dynamicBody)
                fields.fail(key + " has a body B that is not dynamic");
            else if (!compat::IsActive(joints[size_t(indices[k])]->GetBodyA()) ||
                     !compat::IsActive(joints[size_t(indices[k])]->GetBodyB()))
                // Box2D leaves a joint on an inactive body out of the solver,
                // and a gear on such a joint reads a body it never placed.
                fields.fail(key + " joins a body that is not active");
            else
                *coupled[k] = joints[size_t(indices[k])];
        }
        def = &d;
        gear = &d;
    } else if (type == "wheel") {
        b2WheelJointDef& d = defs.wheel;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinateRange);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinateRange);
        d.localAxisA = fields.vector("localAxisA", zero, kCoordinateRange);
        d.enableMotor = fields.flag("enableMotor", false);
        d.motorSpeed = fields.number("motorSpeed", 0.0f, kSignedRange);
        d.maxMotorTorque = fields.number("maxMotorTorque", 0.0f, kNonNegativeQuantityRange);
        spring.frequencyHz = fields.number("springFrequency", 0.0f, kNonNegativeRange);
        spring.dampingRatio = fields.number("springDampingRatio", 0.0f, kNonNegativeRange);
        if (!fields.failed() && !IsUsableAxis(d.localAxisA))
            fields.fail("\"localAxisA\" has no length");
        def = &d;
    } else if (type == "weld") {
        b2WeldJointDef& d = defs.weld;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinateRange);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinateRange);
        d.referenceAngle = 0.0f;
        def = &d;
    } else if (type == "friction") {
        b2FrictionJointDef& d = defs.friction;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinateRange);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinateRange);
        d.maxForce = fields.number("maxForce", 0.0f, kNonNegativeQuantityRange);
        d.maxTorque = fields.number("maxTorque", 0.0f, kNonNegativeQuantityRange);
        def = &d;
    } else if (type == "rope") {
        b2RopeJointDef& d = defs.rope;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinateRange);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinateRange);
        // A distance joint free to stretch without limit is stored with
        // FLT_MAX as its maximum and written as such a rope.
        d.maxLength = fields.number("maxLength", 0.0f, Range{0.0f, FLT_MAX});
        def = &d;
    } else {
        if (!typeValue.exists())
            skip(object(), "it has no \"type\"");
        else if (!typeValue.isString())
            skip(object(), "\"type\" is not a string");
        else
            skip(object(), "\"type\" is " + Quote(typeBegin, typeBegin + type.size()) +
                               ", not a joint kind of the format");
        return nullptr;
    }

    if (fields.failed() || !readJointBodies(fields, *def, bodyA, bodyB)) {
        skip(object(), fields.problem());
        return nullptr;
    }
    // Box2D measures a pulley's lengths from its ground anchors each step.
    if (def == &defs.pulley) {
        const b2PulleyJointDef& d = defs.pulley;
        if (!std::isfinite((d.bodyA->GetWorldPoint(d.localAnchorA) - d.groundAnchorA).Length()) ||
            !std::isfinite((d.bodyB->GetWorldPoint(d.localAnchorB) - d.groundAnchorB).Length())) {
            skip(object(), "its bodies are too far from its ground anchors to measure");
            return nullptr;
        }
    }
    // Box2D holds a mouse joint's anchor in body B's frame.
    if (def == &defs.mouse && !IsFiniteInBodyFrame(defs.mouse.bodyB, defs.mouse.target)) {
        skip(object(), "\"anchorB\" is too far from body B to be held in its frame");
        return nullptr;
    }
    // Every reason Box2D has to refuse a gear is checked above, each with its
    // own message; the bridge's check stands behind them.
    if (gear && !compat::IsValidGear(*gear)) {
        skip(object(), "its coupled joints cannot form a gear");
        return nullptr;
    }

    b2Joint* joint = nullptr;
    if (def == &defs.distance) {
        compat::SetSpring(defs.distance, spring.frequencyHz, spring.dampingRatio);
        joint = world->CreateJoint(def);
    } else if (def == &defs.mouse) {
        compat::SetSpring(defs.mouse, spring.frequencyHz, spring.dampingRatio);
        joint = world->CreateJoint(def);
        // Created at the anchor, so the anchor stays where it was on body B;
        // then the target moves to where it was.
        static_cast<b2MouseJoint*>(joint)->SetTarget(mouseTarget);
    } else if (def == &defs.wheel) {
        compat::SetSpring(defs.wheel, spring.frequencyHz, spring.dampingRatio);
        joint = world->CreateJoint(def);
    } else if (def == &defs.rope) {
        joint = compat::CreateRopeJoint(world, defs.rope);
    } else {
        joint = world->CreateJoint(def);
    }

    if (def == &defs.distance || def == &defs.mouse || def == &defs.wheel)
        m_owner.m_jointSprings[joint] = spring;
    else
        m_owner.m_jointSprings.erase(joint);
    if (!name.empty())
        m_owner.m_jointNames[joint] = name;
    return joint;
}

// ---------------------------------------------------------------------------
// Entry points. Nothing below lets an exception out: the checks above are
// meant to leave JsonCpp and simdjson nothing to throw on, and this is the
// last guard.

template <class Value>
b2World* Sorvex::readDocument(const Value& root)
{
    Reader<Value> reader(*this);
    b2World* world = nullptr;
    try {
        reader.world(root, world);
    } catch (const std::exception& error) {
        // Only reached through a fault of the reader itself; nothing half
        // built is handed out.
        printf("Could not read world: %s\n", error.what());
        m_readBodies.clear();
        m_readJoints.clear();
        if (world)
            forgetObjectsOf(world);
        delete world;
        return nullptr;
    }
    return world;
}

void Sorvex::forgetObjectsOf(b2World* world)
{
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        m_bodyNames.erase(body);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            m_fixtureNames.erase(fixture);
    }
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
        m_jointNames.erase(joint);
        m_jointSprings.erase(joint);
    }
}

namespace {

// Deeper documents are left to JsonCpp, which decides how deep it reads
// (it gives up past 1000 levels, simdjson past 1024 by default).
constexpr size_t k_simdjsonMaxDepth = 960;

// Parses text with JsonCpp, comments collected; false (with the messages)
// on failure. JsonCpp parses the characters in place: its parse of a
// std::string would copy the whole text first. The messages point into the
// text, so it must still exist here.
bool ParseWithJsonCpp(const char* text, size_t size, Json::Value& root, std::string& errors)
{
    Json::Reader reader;
    try {
        if (reader.parse(text, text + size, root, true))
            return true;
        errors = reader.getFormattedErrorMessages();
    } catch (const std::exception& error) {
        // JsonCpp throws instead of failing on very deep nesting.
        errors = std::string("* ") + error.what() + "\n";
    }
    return false;
}

// Frees a text's memory (clear() alone keeps it).
void Release(std::string& text) { std::string().swap(text); }

// A read touches its large buffers (the text, simdjson's tape, strings and
// index of structural characters) once each, and the kernel faulting them
// in 4 kB at a time cost more than parsing them (100 000 bodies: 150 ms of
// simdjson's 210, against 60 with huge pages). Where the kernel gives huge
// pages on request, ask for them, for the part of the buffer that covers
// whole huge pages.
// Texts from this size on: below it the pages saved are too few to matter,
// and a huge page only partly used would count whole in the resident size.
constexpr size_t k_hugePagesFrom = size_t(8) << 20;

void PreferHugePages(const void* buffer, size_t size)
{
#if defined(MADV_HUGEPAGE)
    const uintptr_t kHugePage = uintptr_t(2) << 20;
    if (buffer == nullptr || size < k_hugePagesFrom)
        return;
    uintptr_t begin = (uintptr_t(buffer) + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t end = (uintptr_t(buffer) + size) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)buffer;
    (void)size;
#endif
}

// simdjson's buffers for a text of `size` bytes, each at least as large as
// given here (its document's tape holds 8 bytes and its string buffer 5/3
// of a byte per byte of text, its index 4 bytes per byte; the members are
// public, if marked as simdjson's own). The parser makes its document's
// buffers only as it parses, unless they are there already.
void PreferHugePages(simdjson::dom::parser& parser, size_t size)
{
    if (size < k_hugePagesFrom)
        return;
    if (parser.doc.capacity() < size && parser.doc.allocate(size) != simdjson::SUCCESS)
        return;
    PreferHugePages(parser.doc.tape.get(), size * 8);
    PreferHugePages(parser.doc.string_buf.get(), size / 3 * 5);
    if (parser.implementation)
        PreferHugePages(parser.implementation->structural_indexes.get(), size * 4);
}

// A copy of text with kTextPadding bytes after it.
void PaddedCopy(const char* text, size_t size, std::string& copy)
{
    copy.reserve(size + kTextPadding);
    PreferHugePages(copy.data(), size + kTextPadding);
    copy.assign(text, size);
    copy.resize(size + kTextPadding);
}

// Gives text kTextPadding bytes after its end, copying it when it has no
// room for them.
void Pad(std::string& text)
{
    size_t size = text.size();
    if (text.capacity() < size + kTextPadding) {
        std::string padded;
        PaddedCopy(text.data(), size, padded);
        text.swap(padded);
        return;
    }
    text.resize(size + kTextPadding);
}

// simdjson's parse of a padded text of `size` bytes, into root (which lives
// as long as the parser). False where simdjson does not take the text.
bool ParseWithSimdjson(simdjson::dom::parser& parser, const char* text, size_t size, simdjson::dom::element& root)
{
    if (parser.allocate(size, k_simdjsonMaxDepth))
        return false;
    PreferHugePages(parser, size);
    if (parser.parse(text, size, false).get(root))
        return false;
    // The index of structural characters (4 bytes each) served the parse
    // alone: the world is built from the document's tape and strings.
    parser.implementation.reset();
    return true;
}

} // namespace

// Text holds the document in its first `size` bytes and has kTextPadding
// more after them. Comments are blanked in place and simdjson parses the
// result; its document holds copies of the strings, so the text is freed
// (when `release`) before the world is built. What simdjson does not take,
// JsonCpp reads: it tolerates more (text after the root value, invalid
// UTF-8, raw control characters in strings, and more), and its messages are
// the ones a document that does not parse gives.
b2World* Sorvex::readText(std::string& text, size_t size, const char* source, bool release)
{
    if (BlankComments(&text[0], size)) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (ParseWithSimdjson(parser, text.data(), size, root)) {
            if (release)
                Release(text);
            return readDocument(SimdValue(root));
        }
    }
    return readWithJsonCpp(text.data(), size, source, release ? &text : nullptr);
}

b2World* Sorvex::readWithJsonCpp(const char* text, size_t size, const char* source, std::string* releaseAfterParse)
{
    Json::Value root;
    std::string errors;
    if (!ParseWithJsonCpp(text, size, root, errors)) {
        if (source)
            printf("Failed to parse %s\n%s", source, errors.c_str());
        else
            printf("Failed to parse string\n%s", errors.c_str());
        return nullptr;
    }
    if (releaseAfterParse)
        Release(*releaseAfterParse);
    return readDocument(JsonCppValue(&root));
}

b2World* Sorvex::readFromFile(const char* filename)
{
    if (filename == nullptr)
        return nullptr;
    std::string text;
    if (!ReadDocumentFile(filename, text))
        return nullptr;
    size_t size = text.size();
    Pad(text);
    return readText(text, size, filename, true);
}

// The caller's text stays as it is: simdjson parses a copy without its
// comments and indentation (a styled document is about half whitespace),
// JsonCpp the text itself.
b2World* Sorvex::readFromString(const std::string& text)
{
    const size_t room = text.size() + kTextPadding;
    std::unique_ptr<char[]> copy(new char[room]); // only the part written is touched
    PreferHugePages(copy.get(), room);
    const size_t size = CompactCopy(text.data(), text.size(), copy.get());
    if (size != k_notCopied) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (ParseWithSimdjson(parser, copy.get(), size, root)) {
            copy.reset();
            return readDocument(SimdValue(root));
        }
    }
    copy.reset();
    return readWithJsonCpp(text.data(), text.size(), nullptr, nullptr);
}

b2World* Sorvex::readFromString(std::string&& text)
{
    size_t size = text.size();
    Pad(text);
    b2World* world = readText(text, size, nullptr, true);
    Release(text);
    return world;
}

b2World* Sorvex::j2b2World(Json::Value root)
{
    return readDocument(JsonCppValue(&root));
}

b2Body* Sorvex::j2b2Body(b2World* world, Json::Value value)
{
    if (world == nullptr)
        return nullptr;
    Reader<JsonCppValue> reader(*this);
    try {
        return reader.body(world, JsonCppValue(&value), m_readBodies.size());
    } catch (const std::exception& error) {
        printf("Could not read body: %s\n", error.what());
        return nullptr;
    }
}

b2Fixture* Sorvex::j2b2Fixture(b2Body* body, Json::Value value)
{
    if (body == nullptr)
        return nullptr;
    Reader<JsonCppValue> reader(*this);
    size_t fixtureCount = size_t(compat::CountFixturesWithoutTwins(body));
    try {
        return reader.fixture(body, JsonCppValue(&value), size_t(lookupBodyIndex(body)), fixtureCount);
    } catch (const std::exception& error) {
        printf("Could not read fixture: %s\n", error.what());
        return nullptr;
    }
}

b2Joint* Sorvex::j2b2Joint(b2World* world, Json::Value value)
{
    if (world == nullptr)
        return nullptr;
    Reader<JsonCppValue> reader(*this);
    try {
        return reader.joint(world, JsonCppValue(&value), m_readJoints.size());
    } catch (const std::exception& error) {
        printf("Could not read joint: %s\n", error.what());
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Decoders for well-formed values

float Sorvex::hexToFloat(std::string text)
{
    float result = 0.0f;
    if (!ParseHex(text.data(), text.data() + text.size(), result))
        return 0.0f;
    return result;
}

float Sorvex::jsonToFloat(const char* name, Json::Value& value, float defaultValue)
{
    JsonCppValue member = MemberUnlessNull(JsonCppValue(&value), name);
    float result = defaultValue;
    if (!member.exists() || !DecodeFloat(member, result))
        return defaultValue;
    return result;
}

b2Vec2 Sorvex::jsonToVec(const char* name, Json::Value& value, int index, b2Vec2 defaultValue)
{
    JsonCppValue member = MemberUnlessNull(JsonCppValue(&value), name);
    if (!member.exists())
        return defaultValue;
    b2Vec2 v(0.0f, 0.0f);
    JsonCppValue x = MemberUnlessNull(member, "x");
    JsonCppValue y = MemberUnlessNull(member, "y");
    if (index < 0) {
        if (!member.isObject())
            return member.kind() == JsonKind::integer ? v : defaultValue;
        if (x.exists() && !DecodeFloat(x, v.x))
            v.x = 0.0f;
        if (y.exists() && !DecodeFloat(y, v.y))
            v.y = 0.0f;
        return v;
    }
    // Element index of each array (a null one, or none, reads as 0).
    auto element = [index](const JsonCppValue& array, float& result) {
        if (!array.exists() || !array.isArray() || size_t(index) >= array.size())
            return;
        JsonCppValue::Elements elements(array);
        for (int i = 0; i < index; ++i)
            elements.next();
        if (!DecodeFloat(elements.next(), result))
            result = 0.0f;
    };
    element(x, v.x);
    element(y, v.y);
    return v;
}

// ---------------------------------------------------------------------------
// Lookups by name, in ascending order of object address

namespace {

template <class Object>
Object* FirstNamed(const std::map<Object*, std::string>& names, const std::string& name)
{
    for (const auto& entry : names)
        if (entry.second == name)
            return entry.first;
    return nullptr;
}

template <class Object>
int AllNamed(const std::map<Object*, std::string>& names, const std::string& name, std::vector<Object*>& out)
{
    for (const auto& entry : names)
        if (entry.second == name)
            out.push_back(entry.first);
    return int(out.size());
}

} // namespace

b2Body* Sorvex::getBodyByName(std::string name) { return FirstNamed(m_bodyNames, name); }
b2Fixture* Sorvex::getFixtureByName(std::string name) { return FirstNamed(m_fixtureNames, name); }
b2Joint* Sorvex::getJointByName(std::string name) { return FirstNamed(m_jointNames, name); }

int Sorvex::getBodiesByName(std::string name, std::vector<b2Body*>& bodies)
{
    return AllNamed(m_bodyNames, name, bodies);
}

int Sorvex::getFixturesByName(std::string name, std::vector<b2Fixture*>& fixtures)
{
    return AllNamed(m_fixtureNames, name, fixtures);
}

int Sorvex::getJointsByName(std::string name, std::vector<b2Joint*>& joints)
{
    return AllNamed(m_jointNames, name, joints);
}
