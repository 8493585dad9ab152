// Reading: a JSON document to a new world, plus the lookups by name.
//
// Documents are outside input. Every value is checked for its JSON type and
// its range before Box2D sees it (Box2D 2.4.1 aborts on bad arguments, and
// JsonCpp's accessors throw on wrong types). An object that fails a check is
// skipped with one line on standard output.
#include "worldjson/sorvex.h"

#include "physics/two_sided.h"
#include "worldjson/value_limits.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

using worldjson::kMaxCoordinate;
using worldjson::kMaxQuantity;
using worldjson::kMaxRate;

namespace {

struct Range
{
    float low;
    float high;
};

const Range kCoordinate{-kMaxCoordinate, kMaxCoordinate};
const Range kLength{0.0f, kMaxCoordinate};
const Range kSigned{-kMaxRate, kMaxRate};
const Range kNonNegative{0.0f, kMaxRate};
const Range kQuantity{-kMaxQuantity, kMaxQuantity};
const Range kNonNegativeQuantity{0.0f, kMaxQuantity};

// Quotes document text for a message, cut short so a hostile document
// cannot flood the output.
std::string Quote(const char* begin, const char* end)
{
    const size_t kShown = 24;
    size_t length = size_t(end - begin);
    std::string text(begin, length < kShown ? length : kShown);
    for (char& c : text)
        if (c < ' ' || c > '~')
            c = '?';
    return "\"" + text + (length > kShown ? "...\"" : "\"");
}

std::string FormatNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Eight hex digits to the float with those bits.
bool ParseHex(const char* begin, const char* end, float& result)
{
    if (end - begin != 8)
        return false;
    uint32_t bits = 0;
    for (const char* c = begin; c != end; ++c) {
        int digit = HexDigit(*c);
        if (digit < 0)
            return false;
        bits = (bits << 4) | uint32_t(digit);
    }
    memcpy(&result, &bits, sizeof result);
    return true;
}

// The float a JSON value stands for, when it stands for one.
bool DecodeFloat(const Json::Value& value, float& result)
{
    switch (value.type()) {
    case Json::intValue:
        result = float(value.asLargestInt());
        return true;
    case Json::uintValue:
        result = float(value.asLargestUInt());
        return true;
    case Json::realValue:
        result = float(value.asDouble());
        return true;
    case Json::booleanValue:
        result = value.asBool() ? 1.0f : 0.0f;
        return true;
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        return value.getString(&begin, &end) && ParseHex(begin, end, result);
    }
    default:
        return false;
    }
}

// A member of an object, or null when it is missing or JSON null.
const Json::Value* Member(const Json::Value& object, const char* key)
{
    if (!object.isObject())
        return nullptr;
    const Json::Value* member = object.find(key, key + strlen(key));
    return member && !member->isNull() ? member : nullptr;
}

// Reads the members of one document object with their checks. The first
// problem is kept and later reads give their defaults, so a caller reads
// everything it needs and then asks whether it all passed.
class Fields
{
public:
    Fields(const Json::Value& object, const char* prefix = nullptr)
        : m_object(object), m_prefix(prefix)
    {
    }

    bool failed() const { return !m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    void fail(const std::string& problem)
    {
        if (m_problem.empty())
            m_problem = problem;
    }

    const Json::Value* member(const char* key) const { return Member(m_object, key); }

    float number(const char* key, float defaultValue, Range range)
    {
        const Json::Value* value = member(key);
        if (value == nullptr || failed())
            return defaultValue;
        float result = 0.0f;
        if (!decode(key, *value, result))
            return defaultValue;
        return inRange(key, result, range) ? result : defaultValue;
    }

    // A vector in the object form: an object with "x" and "y", or the
    // integer 0 for the zero vector.
    b2Vec2 vector(const char* key, b2Vec2 defaultValue, Range range)
    {
        const Json::Value* value = member(key);
        if (value == nullptr || failed())
            return defaultValue;
        if (value->isNumeric()) {
            if (value->asDouble() == 0.0)
                return b2Vec2(0.0f, 0.0f);
            fail(name(key) + " is not a vector");
            return defaultValue;
        }
        if (!value->isObject()) {
            fail(name(key) + " is not a vector");
            return defaultValue;
        }
        b2Vec2 v(0.0f, 0.0f);
        const Json::Value* x = Member(*value, "x");
        const Json::Value* y = Member(*value, "y");
        if ((x && !decode(key, *x, v.x)) || (y && !decode(key, *y, v.y)))
            return defaultValue;
        if (!inRange(key, v.x, range) || !inRange(key, v.y, range))
            return defaultValue;
        return v;
    }

    // A vertex list in the array form: parallel "x" and "y" arrays.
    bool vertices(const char* key, std::vector<b2Vec2>& result, size_t minCount, size_t maxCount)
    {
        result.clear();
        const Json::Value* value = member(key);
        if (failed())
            return false;
        if (value == nullptr || !value->isObject()) {
            fail(name(key) + " is missing or not an object of \"x\" and \"y\" arrays");
            return false;
        }
        const Json::Value* xs = Member(*value, "x");
        const Json::Value* ys = Member(*value, "y");
        if (xs == nullptr || ys == nullptr || !xs->isArray() || !ys->isArray()) {
            fail(name(key) + " needs \"x\" and \"y\" arrays");
            return false;
        }
        if (xs->size() != ys->size()) {
            fail(name(key) + " has " + std::to_string(xs->size()) + " x and " + std::to_string(ys->size()) +
                 " y values");
            return false;
        }
        size_t count = xs->size();
        if (count < minCount || count > maxCount) {
            fail(name(key) + " has " + std::to_string(count) + " vertices; " +
                 (maxCount == SIZE_MAX ? "at least " + std::to_string(minCount)
                                       : std::to_string(minCount) + " to " + std::to_string(maxCount)) +
                 " are needed");
            return false;
        }
        result.resize(count);
        for (Json::ArrayIndex i = 0; i < count; ++i) {
            b2Vec2& v = result[i];
            v.SetZero();
            const Json::Value& x = (*xs)[i];
            const Json::Value& y = (*ys)[i];
            if ((!x.isNull() && !decode(key, x, v.x)) || (!y.isNull() && !decode(key, y, v.y)))
                return false;
            if (!inRange(key, v.x, kCoordinate) || !inRange(key, v.y, kCoordinate))
                return false;
        }
        return true;
    }

    bool flag(const char* key, bool defaultValue)
    {
        const Json::Value* value = member(key);
        if (value == nullptr || failed())
            return defaultValue;
        if (value->isBool() || value->isNumeric())
            return value->asBool();
        fail(name(key) + " is not a boolean");
        return defaultValue;
    }

    int integer(const char* key, int defaultValue, int low, int high)
    {
        const Json::Value* value = member(key);
        if (value == nullptr || failed())
            return defaultValue;
        if (!value->isInt() || value->isBool()) {
            fail(name(key) + " is not an integer");
            return defaultValue;
        }
        int result = value->asInt();
        if (result < low || result > high) {
            fail(name(key) + " is " + std::to_string(result) + "; it must be " + std::to_string(low) + " to " +
                 std::to_string(high));
            return defaultValue;
        }
        return result;
    }

    // The string member, or an empty one when it is missing.
    std::string text(const char* key)
    {
        const Json::Value* value = member(key);
        if (value == nullptr || failed())
            return std::string();
        if (!value->isString()) {
            fail(name(key) + " is not a string");
            return std::string();
        }
        return value->asString();
    }

    // An array member; null when it is missing. Anything else is a problem.
    const Json::Value* array(const char* key)
    {
        const Json::Value* value = member(key);
        if (value == nullptr || failed())
            return nullptr;
        if (!value->isArray()) {
            fail(name(key) + " is not an array");
            return nullptr;
        }
        return value;
    }

    std::string name(const char* key) const
    {
        return m_prefix ? "\"" + std::string(m_prefix) + "." + key + "\"" : "\"" + std::string(key) + "\"";
    }

private:
    bool decode(const char* key, const Json::Value& value, float& result)
    {
        if (DecodeFloat(value, result))
            return true;
        const char* begin = nullptr;
        const char* end = nullptr;
        if (value.isString() && value.getString(&begin, &end))
            fail(name(key) + " is " + Quote(begin, end) + ", not eight hex digits");
        else
            fail(name(key) + " is not a number");
        return false;
    }

    bool inRange(const char* key, float f, Range range)
    {
        if (f >= range.low && f <= range.high)
            return true;
        fail(name(key) + " is " + FormatNumber(f) + "; it must be " + FormatNumber(range.low) + " to " +
             FormatNumber(range.high));
        return false;
    }

    const Json::Value& m_object;
    const char* m_prefix;
    std::string m_problem;
};

// The fixtures of a dynamic body are created without density and given it
// all at once: b2Body::CreateFixture recomputes the body's mass over all its
// fixtures each time a dense one is added, which makes a body of n fixtures
// cost n^2 (minutes for a document of a few megabytes). The mass Box2D ends
// with is the same: it sums the final fixture list either way.
class DensityPlan
{
public:
    explicit DensityPlan(bool fixedRotation) : m_fixedRotation(fixedRotation) {}

    // False when adding this fixture would leave the body without inertia
    // about its centre of mass. Running sums in document order, with a
    // margin well above their rounding; finish() checks Box2D's exact sum.
    bool accepts(const b2FixtureDef& def) const
    {
        if (!def.shape || !(def.density > 0.0f))
            return true;
        b2MassData data;
        def.shape->ComputeMass(&data, def.density);
        float mass = m_mass + data.mass;
        b2Vec2 moment = m_moment + data.mass * data.center;
        float inertia = m_inertia + data.I;
        if (!std::isfinite(mass) || !moment.IsValid() || !std::isfinite(inertia))
            return false;
        if (!(inertia > 0.0f) || m_fixedRotation)
            return true;
        b2Vec2 center = mass > 0.0f ? (1.0f / mass) * moment : moment;
        float central = inertia - (mass > 0.0f ? mass : 1.0f) * b2Dot(center, center);
        return central > 1.0e-5f * inertia;
    }

    // Records a fixture created without density (and its twin, when the
    // body's newest fixture is one) that is to get `density`.
    void add(b2Fixture* fixture, float density, const b2FixtureDef& def)
    {
        if (!(density > 0.0f))
            return;
        m_pending.push_back({fixture, density});
        b2Fixture* newest = fixture->GetBody()->GetFixtureList();
        if (newest != fixture)
            m_pending.push_back({newest, density});
        if (def.shape) {
            b2MassData data;
            def.shape->ComputeMass(&data, density);
            m_mass += data.mass;
            m_moment += data.mass * data.center;
            m_inertia += data.I;
        }
    }

    // Gives the fixtures their densities and the body its mass. False (and
    // nothing changed) when Box2D's own sum would abort.
    bool finish(b2Body* body)
    {
        if (m_pending.empty())
            return true;
        for (const auto& entry : m_pending)
            entry.first->SetDensity(entry.second);
        // Box2D's sum over the fixture list, checked by the bridge: a dense
        // edge has no mass, so it only triggers the check.
        b2EdgeShape nothing;
        nothing.SetTwoSided(b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f));
        b2FixtureDef probe;
        probe.shape = &nothing;
        probe.density = 1.0f;
        if (!compat::CanCreateFixture(body, probe)) {
            for (const auto& entry : m_pending)
                entry.first->SetDensity(0.0f);
            return false;
        }
        body->ResetMassData();
        return true;
    }

private:
    bool m_fixedRotation;
    float m_mass = 0.0f;
    b2Vec2 m_moment{0.0f, 0.0f};
    float m_inertia = 0.0f;
    std::vector<std::pair<b2Fixture*, float>> m_pending;
};

std::string Describe(const char* kind, size_t index, const std::string& name)
{
    std::string text = std::string(kind) + " " + std::to_string(index);
    if (!name.empty()) {
        const char* begin = name.data();
        text += " " + Quote(begin, begin + name.size());
    }
    return text;
}

bool IsUsableAxis(const b2Vec2& axis) { return axis.Length() > b2_epsilon; }

bool IsGearJoint(const Json::Value& joint)
{
    const Json::Value* type = Member(joint, "type");
    const char* begin = nullptr;
    const char* end = nullptr;
    return type && type->isString() && type->getString(&begin, &end) && end - begin == 4 &&
           memcmp(begin, "gear", 4) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The reader proper: the state of one read and its checks.

class Sorvex::Reader
{
public:
    explicit Reader(Sorvex& owner) : m_owner(owner) {}

    // Builds the world into `world` (set as soon as it exists, so a caller
    // can delete what was half built if anything throws).
    // The document's body and joint objects are released as they are built,
    // so the world reuses their memory.
    void world(Json::Value& root, b2World*& world);
    b2Body* body(b2World* world, const Json::Value& value, size_t index);
    // With a plan (a dynamic body being read), the fixture is created
    // without density and the plan gives it its density later.
    b2Fixture* fixture(b2Body* body, const Json::Value& value, size_t bodyIndex, size_t index,
                       DensityPlan* plan = nullptr);
    b2Joint* joint(b2World* world, const Json::Value& value, size_t index);

private:
    // Prints the reason an object was skipped and keeps it for the caller.
    void skip(const std::string& object, const std::string& problem)
    {
        std::string line = "Skipped " + object + ": " + problem;
        printf("%s\n", line.c_str());
        m_owner.m_readProblems.push_back(line);
    }
    // Skips that the format defines as silent: only kept for the caller.
    void skipQuietly(const std::string& object, const std::string& problem)
    {
        m_owner.m_readProblems.push_back("Skipped " + object + ": " + problem);
    }

    bool readJointBodies(Fields& fields, b2JointDef& def, int bodyA, int bodyB);

    Sorvex& m_owner;
};

void Sorvex::Reader::world(Json::Value& root, b2World*& world)
{
    world = nullptr;
    m_owner.m_readBodies.clear();
    m_owner.m_readJoints.clear();
    m_owner.m_readProblems.clear();

    if (!root.isObject() && !root.isNull()) {
        skip("world", "the document is not a JSON object");
        return;
    }
    Fields fields(root);
    b2Vec2 gravity = fields.vector("gravity", b2Vec2(0.0f, 0.0f), kCoordinate);
    bool allowSleep = fields.flag("allowSleep", false);
    bool autoClearForces = fields.flag("autoClearForces", false);
    bool warmStarting = fields.flag("warmStarting", false);
    bool continuousPhysics = fields.flag("continuousPhysics", false);
    bool subStepping = fields.flag("subStepping", false);
    Json::Value* bodies = const_cast<Json::Value*>(fields.array("body"));
    Json::Value* joints = const_cast<Json::Value*>(fields.array("joint"));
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

    if (bodies) {
        for (Json::ArrayIndex i = 0; i < bodies->size() && !(*bodies)[i].isNull(); ++i) {
            m_owner.m_readBodies.push_back(body(world, (*bodies)[i], i));
            (*bodies)[i] = Json::Value();
        }
    }
    if (joints) {
        Json::ArrayIndex count = 0;
        while (count < joints->size() && !(*joints)[count].isNull())
            ++count;
        // Gear joints after the others, so the joints they couple exist.
        for (int pass = 0; pass < 2; ++pass) {
            for (Json::ArrayIndex i = 0; i < count; ++i) {
                Json::Value& value = (*joints)[i];
                if (!value.isNull() && IsGearJoint(value) == (pass == 1)) {
                    m_owner.m_readJoints.push_back(joint(world, value, i));
                    value = Json::Value();
                }
            }
        }
    }
}

b2Body* Sorvex::Reader::body(b2World* world, const Json::Value& value, size_t index)
{
    if (!value.isObject()) {
        skip(Describe("body", index, ""), "it is not an object");
        return nullptr;
    }
    Fields fields(value);
    std::string name = fields.text("name");
    if (fields.failed()) {
        skip(Describe("body", index, ""), fields.problem());
        return nullptr;
    }

    b2BodyDef def;
    def.type = b2BodyType(fields.integer("type", 0, 0, 2));
    def.position = fields.vector("position", b2Vec2(0.0f, 0.0f), kCoordinate);
    def.angle = fields.number("angle", 0.0f, kSigned);
    def.linearVelocity = fields.vector("linearVelocity", b2Vec2(0.0f, 0.0f), kSigned);
    def.angularVelocity = fields.number("angularVelocity", 0.0f, kSigned);
    def.linearDamping = fields.number("linearDamping", 0.0f, kNonNegative);
    def.angularDamping = fields.number("angularDamping", 0.0f, kNonNegative);
    def.gravityScale = fields.number("gravityScale", 1.0f, kSigned);
    def.allowSleep = fields.flag("allowSleep", true);
    def.awake = fields.flag("awake", false);
    def.fixedRotation = fields.flag("fixedRotation", false);
    def.bullet = fields.flag("bullet", false);
    compat::SetActive(def, fields.flag("active", true));

    b2MassData massData;
    massData.mass = fields.number("massData-mass", 0.0f, kQuantity);
    massData.center = fields.vector("massData-center", b2Vec2(0.0f, 0.0f), kCoordinate);
    massData.I = fields.number("massData-I", 0.0f, kQuantity);
    const Json::Value* fixtures = fields.array("fixture");

    if (fields.failed()) {
        skip(Describe("body", index, name), fields.problem());
        return nullptr;
    }

    b2Body* body = world->CreateBody(&def);
    // b2Body::SetMassData aborts when the inertia about the centre of mass
    // is not positive (it takes a mass of 0 or less as 1).
    if (!compat::IsValidMassData(body, massData)) {
        world->DestroyBody(body);
        skip(Describe("body", index, name), "\"massData-I\" leaves no rotational inertia about \"massData-center\"");
        return nullptr;
    }
    if (!name.empty())
        m_owner.m_bodyNames[body] = name;

    if (fixtures) {
        DensityPlan plan(def.fixedRotation);
        bool dynamic = def.type == b2_dynamicBody;
        for (Json::ArrayIndex i = 0; i < fixtures->size() && !(*fixtures)[i].isNull(); ++i)
            fixture(body, (*fixtures)[i], index, i, dynamic ? &plan : nullptr);
        if (!plan.finish(body)) {
            m_owner.m_bodyNames.erase(body);
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                m_owner.m_fixtureNames.erase(f);
            world->DestroyBody(body);
            skip(Describe("body", index, name), "its fixtures leave it no rotational inertia about its centre of mass");
            return nullptr;
        }
    }
    body->SetMassData(&massData);
    return body;
}

b2Fixture* Sorvex::Reader::fixture(b2Body* body, const Json::Value& value, size_t bodyIndex, size_t index,
                                   DensityPlan* plan)
{
    std::string name;
    // Named only when something is skipped.
    auto object = [&] { return Describe("fixture", index, name) + " of body " + std::to_string(bodyIndex); };
    if (!value.isObject()) {
        skip(object(), "it is not an object");
        return nullptr;
    }
    Fields fields(value);
    name = fields.text("name");

    b2FixtureDef def;
    def.restitution = fields.number("restitution", 0.0f, kNonNegative);
    def.friction = fields.number("friction", 0.0f, kNonNegative);
    def.density = fields.number("density", 0.0f, kNonNegativeQuantity);
    def.isSensor = fields.flag("sensor", false);
    def.filter.categoryBits = uint16(fields.integer("filter-categoryBits", 1, 0, 0xFFFF));
    def.filter.maskBits = uint16(fields.integer("filter-maskBits", 0xFFFF, 0, 0xFFFF));
    def.filter.groupIndex = int16(fields.integer("filter-groupIndex", 0, -32768, 32767));

    static const char* const kShapes[] = {"circle", "edge", "loop", "chain", "polygon"};
    const char* shapeKey = nullptr;
    for (const char* key : kShapes) {
        if (fields.member(key)) {
            shapeKey = key;
            break;
        }
    }
    if (fields.failed()) {
        skip(object(), fields.problem());
        return nullptr;
    }
    if (shapeKey == nullptr) {
        skipQuietly(object(), "it has no shape");
        return nullptr;
    }
    const Json::Value& shapeValue = *fields.member(shapeKey);
    if (!shapeValue.isObject()) {
        skip(object(), "\"" + std::string(shapeKey) + "\" is not an object");
        return nullptr;
    }

    Fields shape(shapeValue, shapeKey);
    b2CircleShape circle;
    b2PolygonShape polygon;
    compat::Edge23 edge;
    std::vector<b2Vec2> vertices;
    compat::GhostFlags ghosts;
    b2Vec2 prevVertex(0.0f, 0.0f), nextVertex(0.0f, 0.0f);

    if (shapeKey == kShapes[0]) {
        circle.m_radius = shape.number("radius", 0.0f, kLength);
        circle.m_p = shape.vector("center", b2Vec2(0.0f, 0.0f), kCoordinate);
        def.shape = &circle;
    } else if (shapeKey == kShapes[1]) {
        edge.vertex1 = shape.vector("vertex1", b2Vec2(0.0f, 0.0f), kCoordinate);
        edge.vertex2 = shape.vector("vertex2", b2Vec2(0.0f, 0.0f), kCoordinate);
        edge.ghosts.hasPrevious = shape.flag("hasVertex0", false);
        edge.ghosts.hasNext = shape.flag("hasVertex3", false);
        if (edge.ghosts.hasPrevious)
            edge.vertex0 = shape.vector("vertex0", b2Vec2(0.0f, 0.0f), kCoordinate);
        if (edge.ghosts.hasNext)
            edge.vertex3 = shape.vector("vertex3", b2Vec2(0.0f, 0.0f), kCoordinate);
        if (!shape.failed() && b2DistanceSquared(edge.vertex1, edge.vertex2) <= b2_linearSlop * b2_linearSlop)
            shape.fail("the edge's vertices are too close together");
    } else if (shapeKey == kShapes[2] || shapeKey == kShapes[3]) {
        bool loop = shapeKey == kShapes[2];
        shape.vertices("vertices", vertices, loop ? 3 : 2, SIZE_MAX);
        if (!loop) {
            ghosts.hasPrevious = shape.flag("hasPrevVertex", false);
            ghosts.hasNext = shape.flag("hasNextVertex", false);
            if (ghosts.hasPrevious)
                prevVertex = shape.vector("prevVertex", b2Vec2(0.0f, 0.0f), kCoordinate);
            if (ghosts.hasNext)
                nextVertex = shape.vector("nextVertex", b2Vec2(0.0f, 0.0f), kCoordinate);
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
    // Box2D recomputes a dynamic body's mass as the fixture is added, and
    // aborts when its inertia about the centre of mass rounds away (only
    // circles and polygons have mass).
    bool accepted = plan ? plan->accepts(def) : !def.shape || compat::CanCreateFixture(body, def);
    if (!accepted) {
        skip(object(), "its mass would leave body " + std::to_string(bodyIndex) +
                         " without rotational inertia about its centre of mass");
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
bool Sorvex::Reader::readJointBodies(Fields& fields, b2JointDef& def, int bodyA, int bodyB)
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

b2Joint* Sorvex::Reader::joint(b2World* world, const Json::Value& value, size_t index)
{
    if (!value.isObject()) {
        skip(Describe("joint", index, ""), "it is not an object");
        return nullptr;
    }
    Fields fields(value);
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
        skipQuietly(object(), "\"bodyA\" or \"bodyB\" is not the index of a body");
        return nullptr;
    }

    const Json::Value* typeValue = fields.member("type");
    std::string type = typeValue && typeValue->isString() ? typeValue->asString() : std::string();
    const b2Vec2 zero(0.0f, 0.0f);
    JointDefs defs;
    b2JointDef* def = nullptr;
    b2GearJointDef* gear = nullptr;
    SpringRecord spring{0.0f, 0.0f};
    b2Vec2 mouseTarget = zero;

    if (type == "revolute") {
        b2RevoluteJointDef& d = defs.revolute;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinate);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinate);
        d.referenceAngle = fields.number("refAngle", 0.0f, kSigned);
        d.enableLimit = fields.flag("enableLimit", false);
        d.lowerAngle = fields.number("lowerLimit", 0.0f, kSigned);
        d.upperAngle = fields.number("upperLimit", 0.0f, kSigned);
        d.enableMotor = fields.flag("enableMotor", false);
        d.motorSpeed = fields.number("motorSpeed", 0.0f, kSigned);
        d.maxMotorTorque = fields.number("maxMotorTorque", 0.0f, kNonNegativeQuantity);
        def = &d;
    } else if (type == "prismatic") {
        b2PrismaticJointDef& d = defs.prismatic;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinate);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinate);
        d.localAxisA = fields.member("localAxisA") ? fields.vector("localAxisA", zero, kCoordinate)
                                                   : fields.vector("localAxis1", zero, kCoordinate);
        d.referenceAngle = fields.number("refAngle", 0.0f, kSigned);
        d.enableLimit = fields.flag("enableLimit", false);
        d.lowerTranslation = fields.number("lowerLimit", 0.0f, kCoordinate);
        d.upperTranslation = fields.number("upperLimit", 0.0f, kCoordinate);
        d.enableMotor = fields.flag("enableMotor", false);
        d.motorSpeed = fields.number("motorSpeed", 0.0f, kSigned);
        d.maxMotorForce = fields.number("maxMotorForce", 0.0f, kNonNegativeQuantity);
        if (!fields.failed() && !IsUsableAxis(d.localAxisA))
            fields.fail("\"localAxisA\" has no length");
        if (!fields.failed() && d.lowerTranslation > d.upperTranslation)
            fields.fail("\"lowerLimit\" is above \"upperLimit\"");
        def = &d;
    } else if (type == "distance") {
        b2DistanceJointDef& d = defs.distance;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinate);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinate);
        d.length = fields.number("length", 0.0f, kLength);
        spring.frequencyHz = fields.number("frequency", 0.0f, kNonNegative);
        spring.dampingRatio = fields.number("dampingRatio", 0.0f, kNonNegative);
        def = &d;
    } else if (type == "pulley") {
        b2PulleyJointDef& d = defs.pulley;
        d.groundAnchorA = fields.vector("groundAnchorA", zero, kCoordinate);
        d.groundAnchorB = fields.vector("groundAnchorB", zero, kCoordinate);
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinate);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinate);
        d.lengthA = fields.number("lengthA", 0.0f, kLength);
        d.lengthB = fields.number("lengthB", 0.0f, kLength);
        d.ratio = fields.number("ratio", 0.0f, kSigned);
        if (!fields.failed() && d.ratio == 0.0f)
            fields.fail("\"ratio\" is 0 or missing");
        def = &d;
    } else if (type == "mouse") {
        b2MouseJointDef& d = defs.mouse;
        d.target = fields.vector("anchorB", zero, kCoordinate);
        mouseTarget = fields.vector("target", zero, kCoordinate);
        d.maxForce = fields.number("maxForce", 0.0f, kNonNegativeQuantity);
        spring.frequencyHz = fields.number("frequency", 0.0f, kNonNegative);
        spring.dampingRatio = fields.number("dampingRatio", 0.0f, kNonNegative);
        def = &d;
    } else if (type == "gear") {
        b2GearJointDef& d = defs.gear;
        const std::vector<b2Joint*>& joints = m_owner.m_readJoints;
        int joint1 = fields.integer("joint1", 0, INT_MIN, INT_MAX);
        int joint2 = fields.integer("joint2", 0, INT_MIN, INT_MAX);
        d.ratio = fields.number("ratio", 0.0f, kSigned);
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
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinate);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinate);
        d.localAxisA = fields.vector("localAxisA", zero, kCoordinate);
        d.enableMotor = fields.flag("enableMotor", false);
        d.motorSpeed = fields.number("motorSpeed", 0.0f, kSigned);
        d.maxMotorTorque = fields.number("maxMotorTorque", 0.0f, kNonNegativeQuantity);
        spring.frequencyHz = fields.number("springFrequency", 0.0f, kNonNegative);
        spring.dampingRatio = fields.number("springDampingRatio", 0.0f, kNonNegative);
        if (!fields.failed() && !IsUsableAxis(d.localAxisA))
            fields.fail("\"localAxisA\" has no length");
        def = &d;
    } else if (type == "weld") {
        b2WeldJointDef& d = defs.weld;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinate);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinate);
        d.referenceAngle = 0.0f;
        def = &d;
    } else if (type == "friction") {
        b2FrictionJointDef& d = defs.friction;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinate);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinate);
        d.maxForce = fields.number("maxForce", 0.0f, kNonNegativeQuantity);
        d.maxTorque = fields.number("maxTorque", 0.0f, kNonNegativeQuantity);
        def = &d;
    } else if (type == "rope") {
        b2RopeJointDef& d = defs.rope;
        d.localAnchorA = fields.vector("anchorA", zero, kCoordinate);
        d.localAnchorB = fields.vector("anchorB", zero, kCoordinate);
        // A distance joint free to stretch without limit is stored with
        // FLT_MAX as its maximum and written as such a rope.
        d.maxLength = fields.number("maxLength", 0.0f, Range{0.0f, FLT_MAX});
        def = &d;
    } else {
        skipQuietly(object(), "\"type\" is not a joint kind of the format");
        return nullptr;
    }

    if (fields.failed() || !readJointBodies(fields, *def, bodyA, bodyB)) {
        skip(object(), fields.problem());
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
// meant to leave JsonCpp nothing to throw on, and this is the last guard.

b2World* Sorvex::readDocument(Json::Value& root)
{
    Reader reader(*this);
    b2World* world = nullptr;
    try {
        reader.world(root, world);
    } catch (const std::exception& error) {
        // Only reached through a fault of the reader itself; nothing half
        // built is handed out.
        printf("Could not read world: %s\n", error.what());
        m_readBodies.clear();
        m_readJoints.clear();
        delete world;
        return nullptr;
    }
    return world;
}

namespace {

// Parses text with comments collected; false (with the messages) on failure.
bool Parse(const std::string& text, Json::Value& root, std::string& errors)
{
    Json::Reader reader;
    try {
        if (reader.parse(text, root, true))
            return true;
        errors = reader.getFormattedErrorMessages();
    } catch (const std::exception& error) {
        // JsonCpp throws instead of failing on very deep nesting.
        errors = std::string("* ") + error.what() + "\n";
    }
    return false;
}

} // namespace

b2World* Sorvex::readFromFile(const char* filename)
{
    if (filename == nullptr)
        return nullptr;
    std::ifstream file(filename, std::ios::in | std::ios::binary);
    std::stringstream text;
    if (file)
        text << file.rdbuf();
    if (!file || file.bad()) {
        printf("Could not open file %s for reading\n", filename);
        return nullptr;
    }
    Json::Value root;
    std::string errors;
    if (!Parse(text.str(), root, errors)) {
        printf("Failed to parse %s\n%s", filename, errors.c_str());
        return nullptr;
    }
    return readDocument(root);
}

b2World* Sorvex::readFromString(std::string text)
{
    Json::Value root;
    std::string errors;
    if (!Parse(text, root, errors)) {
        printf("Failed to parse string\n%s", errors.c_str());
        return nullptr;
    }
    return readDocument(root);
}

b2World* Sorvex::j2b2World(Json::Value root)
{
    return readDocument(root);
}

b2Body* Sorvex::j2b2Body(b2World* world, Json::Value value)
{
    if (world == nullptr)
        return nullptr;
    Reader reader(*this);
    try {
        return reader.body(world, value, m_readBodies.size());
    } catch (const std::exception& error) {
        printf("Could not read body: %s\n", error.what());
        return nullptr;
    }
}

b2Fixture* Sorvex::j2b2Fixture(b2Body* body, Json::Value value)
{
    if (body == nullptr)
        return nullptr;
    Reader reader(*this);
    size_t fixtureCount = size_t(compat::CountFixturesWithoutTwins(body));
    try {
        return reader.fixture(body, value, size_t(lookupBodyIndex(body)), fixtureCount);
    } catch (const std::exception& error) {
        printf("Could not read fixture: %s\n", error.what());
        return nullptr;
    }
}

b2Joint* Sorvex::j2b2Joint(b2World* world, Json::Value value)
{
    if (world == nullptr)
        return nullptr;
    Reader reader(*this);
    try {
        return reader.joint(world, value, m_readJoints.size());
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
    const Json::Value* member = Member(value, name);
    float result = defaultValue;
    if (member == nullptr || !DecodeFloat(*member, result))
        return defaultValue;
    return result;
}

b2Vec2 Sorvex::jsonToVec(const char* name, Json::Value& value, int index, b2Vec2 defaultValue)
{
    const Json::Value* member = Member(value, name);
    if (member == nullptr)
        return defaultValue;
    b2Vec2 v(0.0f, 0.0f);
    if (index < 0) {
        if (!member->isObject())
            return member->type() == Json::intValue ? v : defaultValue;
        Json::Value& object = const_cast<Json::Value&>(*member);
        v.x = jsonToFloat("x", object, 0.0f);
        v.y = jsonToFloat("y", object, 0.0f);
        return v;
    }
    const Json::Value* xs = Member(*member, "x");
    const Json::Value* ys = Member(*member, "y");
    Json::ArrayIndex i = Json::ArrayIndex(index);
    if (xs && xs->isArray() && i < xs->size() && !DecodeFloat((*xs)[i], v.x))
        v.x = 0.0f;
    if (ys && ys->isArray() && i < ys->size() && !DecodeFloat((*ys)[i], v.y))
        v.y = 0.0f;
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
