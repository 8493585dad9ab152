// The reader's checks of untrusted document values.
#include "worldjson/document_checks.h"

#include "worldjson/value_limits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace worldjson {

const Range kCoordinateRange{-kMaxCoordinate, kMaxCoordinate};
const Range kLengthRange{0.0f, kMaxCoordinate};
const Range kStateRange{-kMaxState, kMaxState};
const Range kStateLengthRange{0.0f, kMaxState};
const Range kSignedRange{-kMaxRate, kMaxRate};
const Range kNonNegativeRange{0.0f, kMaxRate};
const Range kMassRange{-kMaxQuantity, kMaxQuantity};
const Range kInertiaRange{-FLT_MAX, FLT_MAX};
const Range kNonNegativeQuantityRange{0.0f, kMaxQuantity};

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

namespace {

// The value of each character as a hex digit (either case), -1 for the
// others: one load per digit of the many a document holds.
struct HexDigits
{
    int8_t value[256];
    constexpr HexDigits() : value()
    {
        for (int c = 0; c < 256; ++c)
            value[c] = -1;
        for (int c = '0'; c <= '9'; ++c)
            value[c] = int8_t(c - '0');
        for (int c = 'A'; c <= 'F'; ++c) {
            value[c] = int8_t(c - 'A' + 10);
            value[c - 'A' + 'a'] = int8_t(c - 'A' + 10);
        }
    }
};
constexpr HexDigits kHexDigits;

// True when Box2D can divide by f (f > 0).
bool HasFiniteInverse(float f) { return std::isfinite(1.0f / f); }

} // namespace

bool ParseHex(const char* begin, const char* end, float& result)
{
    if (end - begin != 8)
        return false;
    uint32_t bits = 0;
    int invalid = 0;
    for (const char* c = begin; c != end; ++c) {
        int digit = kHexDigits.value[static_cast<unsigned char>(*c)];
        invalid |= digit;
        bits = (bits << 4) | uint32_t(digit & 0xF);
    }
    if (invalid < 0)
        return false;
    memcpy(&result, &bits, sizeof result);
    return true;
}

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

const Json::Value* Member(const Json::Value& object, const char* key)
{
    if (!object.isObject())
        return nullptr;
    return object.find(key, key + strlen(key));
}

const Json::Value* MemberUnlessNull(const Json::Value& object, const char* key)
{
    const Json::Value* member = Member(object, key);
    return member && !member->isNull() ? member : nullptr;
}

MemberIndex::MemberIndex(const Json::Value& object) : m_object(object)
{
    memset(m_first, kNone, sizeof m_first);
    if (!object.isObject()) {
        m_indexed = true;
        return;
    }
    for (auto it = object.begin(), end = object.end(); it != end; ++it) {
        const char* nameEnd = nullptr;
        const char* name = it.memberName(&nameEnd);
        size_t length = size_t(nameEnd - name);
        // No key the index answers for is this long.
        if (length > kLongestName)
            continue;
        if (m_count == kCapacity)
            return;
        m_entries[m_count] = Entry{name, &*it, m_first[length]};
        m_first[length] = m_count++;
    }
    m_indexed = true;
}

const Json::Value* MemberIndex::find(const char* key) const
{
    size_t length = strlen(key);
    if (!m_indexed || length > kLongestName)
        return Member(m_object, key);
    for (uint8_t i = m_first[length]; i != kNone; i = m_entries[i].next)
        if (memcmp(m_entries[i].name, key, length) == 0)
            return m_entries[i].value;
    return nullptr;
}

void FindXY(const Json::Value& object, const Json::Value*& x, const Json::Value*& y)
{
    x = nullptr;
    y = nullptr;
    if (!object.isObject())
        return;
    for (auto it = object.begin(), end = object.end(); it != end && !(x && y); ++it) {
        const char* nameEnd = nullptr;
        const char* name = it.memberName(&nameEnd);
        if (nameEnd - name == 1 && *name == 'x')
            x = &*it;
        else if (nameEnd - name == 1 && *name == 'y')
            y = &*it;
    }
}

std::string Describe(const char* kind, size_t index, const std::string& name)
{
    std::string text = std::string(kind) + " " + std::to_string(index);
    if (!name.empty()) {
        const char* begin = name.data();
        text += " " + Quote(begin, begin + name.size());
    }
    return text;
}

// ---------------------------------------------------------------------------
// Fields

void Fields::fail(const std::string& problem)
{
    if (m_problem.empty())
        m_problem = problem;
}

float Fields::number(const char* key, float defaultValue, Range range)
{
    const Json::Value* value = present(key);
    if (value == nullptr || value->isNull())
        return defaultValue;
    float result = 0.0f;
    if (!decode(key, *value, result))
        return defaultValue;
    return inRange(key, result, range) ? result : defaultValue;
}

b2Vec2 Fields::vector(const char* key, b2Vec2 defaultValue, Range range)
{
    const Json::Value* value = present(key);
    if (value == nullptr || value->isNull())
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
    const Json::Value* x = nullptr;
    const Json::Value* y = nullptr;
    FindXY(*value, x, y);
    // A null component is a missing one: 0.
    if ((x && !x->isNull() && !decode(key, *x, v.x)) || (y && !y->isNull() && !decode(key, *y, v.y)))
        return defaultValue;
    if (!inRange(key, v.x, range) || !inRange(key, v.y, range))
        return defaultValue;
    return v;
}

bool Fields::vertices(const char* key, std::vector<b2Vec2>& result, size_t minCount, size_t maxCount)
{
    result.clear();
    if (failed())
        return false;
    const Json::Value* value = member(key);
    if (value == nullptr || !value->isObject()) {
        fail(name(key) + " is missing or not an object of \"x\" and \"y\" arrays");
        return false;
    }
    const Json::Value* xs = nullptr;
    const Json::Value* ys = nullptr;
    FindXY(*value, xs, ys);
    if (xs == nullptr || ys == nullptr || xs->isNull() || ys->isNull() || !xs->isArray() || !ys->isArray()) {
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
    ArrayWalk<const Json::Value> xWalk(*xs), yWalk(*ys);
    for (size_t i = 0; i < count; ++i) {
        b2Vec2& v = result[i];
        const Json::Value* x = xWalk.next();
        const Json::Value* y = yWalk.next();
        // A null element, or a gap in an array built in code, is a missing
        // component: 0.
        v.x = 0.0f;
        v.y = 0.0f;
        if ((x && !x->isNull() && !decode(key, *x, v.x)) || (y && !y->isNull() && !decode(key, *y, v.y)))
            return false;
        if (!inRange(key, v.x, kCoordinateRange) || !inRange(key, v.y, kCoordinateRange))
            return false;
    }
    return true;
}

bool Fields::flag(const char* key, bool defaultValue)
{
    const Json::Value* value = present(key);
    if (value == nullptr)
        return defaultValue;
    if (value->isBool() || value->isNumeric())
        return value->asBool();
    fail(name(key) + " is not a boolean");
    return defaultValue;
}

int Fields::integer(const char* key, int defaultValue, int low, int high)
{
    const Json::Value* value = present(key);
    if (value == nullptr)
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

std::string Fields::text(const char* key)
{
    const Json::Value* value = present(key);
    if (value == nullptr)
        return std::string();
    if (!value->isString()) {
        fail(name(key) + " is not a string");
        return std::string();
    }
    return value->asString();
}

const Json::Value* Fields::array(const char* key)
{
    if (failed())
        return nullptr;
    const Json::Value* value = member(key);
    if (value == nullptr)
        return nullptr;
    if (!value->isArray()) {
        fail(name(key) + " is not an array");
        return nullptr;
    }
    return value;
}

std::string Fields::name(const char* key) const
{
    return m_prefix ? "\"" + std::string(m_prefix) + "." + key + "\"" : "\"" + std::string(key) + "\"";
}

bool Fields::decode(const char* key, const Json::Value& value, float& result)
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

bool Fields::inRange(const char* key, float f, Range range)
{
    if (f >= range.low && f <= range.high)
        return true;
    if (range.low == -FLT_MAX && range.high == FLT_MAX)
        fail(name(key) + " is " + FormatNumber(f) + "; it must be finite");
    else
        fail(name(key) + " is " + FormatNumber(f) + "; it must be " + FormatNumber(range.low) + " to " +
             FormatNumber(range.high));
    return false;
}

bool IsUsableAxis(const b2Vec2& axis) { return axis.Length() > b2_epsilon; }

bool IsFiniteInBodyFrame(const b2Body* body, const b2Vec2& worldPoint)
{
    // As b2MouseJoint computes its local anchor.
    return b2MulT(body->GetTransform(), worldPoint).IsValid();
}

// ---------------------------------------------------------------------------
// Mass

namespace {

const char* const kTooSmall = ", too small for Box2D to invert";

// The mass, centre and central inertia b2Body::ResetMassData gives a
// dynamic body from its fixtures, in the order Box2D sums them.
struct FixtureMass
{
    float mass = 0.0f;
    b2Vec2 center{0.0f, 0.0f};
    float central = 0.0f;
    bool rotates = false;
};

// `extra` is a fixture about to be created: Box2D puts it first in the list.
FixtureMass SumFixtureMass(const b2Body* body, const b2FixtureDef* extra = nullptr)
{
    FixtureMass sum;
    float inertia = 0.0f;
    auto add = [&](const b2Shape* shape, float density) {
        if (density == 0.0f)
            return;
        b2MassData data;
        shape->ComputeMass(&data, density);
        sum.mass += data.mass;
        sum.center += data.mass * data.center;
        inertia += data.I;
    };
    if (extra)
        add(extra->shape, extra->density);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        add(f->GetShape(), f->GetDensity());
    if (sum.mass > 0.0f)
        sum.center *= 1.0f / sum.mass;
    sum.rotates = inertia > 0.0f && !body->IsFixedRotation();
    if (sum.rotates)
        sum.central = inertia - sum.mass * b2Dot(sum.center, sum.center);
    return sum;
}

// Why Box2D could not invert the mass or inertia of this sum.
std::string SumProblem(const FixtureMass& sum)
{
    if (!std::isfinite(sum.mass) || !sum.center.IsValid() || (sum.rotates && !std::isfinite(sum.central)))
        return "overflow its mass or rotational inertia";
    if ((sum.mass > 0.0f && !HasFiniteInverse(sum.mass)) || (sum.rotates && !HasFiniteInverse(sum.central)))
        return "give it a mass or rotational inertia too small for Box2D to invert";
    return std::string();
}

} // namespace

std::string MassDataProblem(const b2Body* body, const b2MassData& data)
{
    if (body->GetType() != b2_dynamicBody)
        return std::string();
    if (data.mass > 0.0f && !HasFiniteInverse(data.mass))
        return "\"massData-mass\" is " + FormatNumber(data.mass) + kTooSmall;
    if (!compat::IsValidMassData(body, data))
        return "\"massData-I\" leaves no rotational inertia about \"massData-center\"";
    if (!(data.I > 0.0f) || body->IsFixedRotation())
        return std::string();
    // As b2Body::SetMassData computes it.
    float mass = data.mass > 0.0f ? data.mass : 1.0f;
    float central = data.I - mass * b2Dot(data.center, data.center);
    if (HasFiniteInverse(central))
        return std::string();
    if (data.center.x == 0.0f && data.center.y == 0.0f)
        return "\"massData-I\" is " + FormatNumber(data.I) + kTooSmall;
    return "\"massData-I\" leaves a rotational inertia of " + FormatNumber(central) +
           " about \"massData-center\"" + kTooSmall;
}

std::string DensityPlan::problem(const b2FixtureDef& def, size_t bodyIndex) const
{
    if (!def.shape || !(def.density > 0.0f))
        return std::string();
    std::string body = "body " + std::to_string(bodyIndex);
    b2MassData data;
    def.shape->ComputeMass(&data, def.density);
    float mass = m_mass + data.mass;
    b2Vec2 moment = m_moment + data.mass * data.center;
    float inertia = m_inertia + data.I;
    if (!std::isfinite(mass) || !moment.IsValid() || !std::isfinite(inertia))
        return "its mass would overflow the mass or rotational inertia of " + body;
    if (mass > 0.0f && !HasFiniteInverse(mass))
        return "its mass would give " + body + " a mass of " + FormatNumber(mass) + kTooSmall;
    if (!(inertia > 0.0f) || m_fixedRotation)
        return std::string();
    b2Vec2 center = mass > 0.0f ? (1.0f / mass) * moment : moment;
    float central = inertia - (mass > 0.0f ? mass : 1.0f) * b2Dot(center, center);
    if (!(central > 1.0e-5f * inertia))
        return "its mass would leave " + body + " without rotational inertia about its centre of mass";
    if (!HasFiniteInverse(central))
        return "its mass would give " + body + " a rotational inertia of " + FormatNumber(central) +
               " about its centre of mass" + kTooSmall;
    return std::string();
}

std::string FixtureMassProblem(const b2Body* body, const b2FixtureDef& def, size_t bodyIndex)
{
    if (!def.shape || body->GetType() != b2_dynamicBody || !(def.density > 0.0f))
        return std::string();
    std::string name = "body " + std::to_string(bodyIndex);
    if (!compat::CanCreateFixture(body, def))
        return "its mass would leave " + name + " without rotational inertia about its centre of mass";
    std::string problem = SumProblem(SumFixtureMass(body, &def));
    return problem.empty() ? problem : "its mass would " + problem + " (" + name + ")";
}

void DensityPlan::add(b2Fixture* fixture, float density, const b2FixtureDef& def)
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

std::string DensityPlan::finish(b2Body* body)
{
    if (m_pending.empty())
        return std::string();
    for (const auto& entry : m_pending)
        entry.first->SetDensity(entry.second);
    // Box2D's sum over the fixture list, checked by the bridge: a dense
    // edge has no mass, so it only triggers the check.
    b2EdgeShape nothing;
    nothing.SetTwoSided(b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f));
    b2FixtureDef probe;
    probe.shape = &nothing;
    probe.density = 1.0f;
    std::string problem;
    if (!compat::CanCreateFixture(body, probe)) {
        problem = "its fixtures leave it no rotational inertia about its centre of mass";
    } else {
        std::string sumProblem = SumProblem(SumFixtureMass(body));
        if (!sumProblem.empty())
            problem = "its fixtures " + sumProblem;
    }
    if (!problem.empty()) {
        for (const auto& entry : m_pending)
            entry.first->SetDensity(0.0f);
        return problem;
    }
    body->ResetMassData();
    return problem;
}

} // namespace worldjson
