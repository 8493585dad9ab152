// The reader's checks of untrusted document values.
#include "worldjson/document_checks.h"

#include "worldjson/value_limits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace worldjson {

// Turns JSON values into floats, vectors, strings and vertex lists that have passed type and range
// checks, and works out beforehand whether Box2D could use the mass a body would get. A Fields
// object looks a key up through its MemberIndex, decodes the value with DecodeFloat, which hands
// strings to ParseHex, and passes numbers to inRange. Its first recorded problem makes later reads
// return defaults. The mass checks return a reason, or an empty string when there is none. A
// DensityPlan is used in order: problem() for a fixture, add() once it is created, and finish()
// after the last one, which sets the densities and the body's mass.
const Range kCoordinateRange{-kMaxCoordinate, kMaxCoordinate};
const Range kLengthRange{0.0f, kMaxCoordinate};
const Range kStateRange{-kMaxState, kMaxState};
const Range kStateLengthRange{0.0f, kMaxState};
const Range kSignedRange{-kMaxRate, kMaxRate};
const Range kNonNegativeRange{0.0f, kMaxRate};
const Range kMassRange{-kMaxQuantity, kMaxQuantity};
// Spans every finite float, so infinities and NaN are what it refuses. inRange recognises exactly
// these two bounds and words its message as "must be finite".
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
    // The dots depend on the full length: 24 bytes are shown whole, while 25 give the first 24
    // followed by "...".
    return "\"" + text + (length > kShown ? "...\"" : "\"");
}

std::string FormatNumber(double value)
{
    // Handled apart because printf's spelling of NaN varies between platforms and may carry a
    // sign.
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
    // value() zeroes the table first, since a constexpr constructor must initialise every member
    // before C++20; the loops then overwrite it.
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

// The first digit ends up in the highest four bits, so "3F800000" gives the bits 0x3F800000, which
// is 1.0f. Bit patterns of NaN and infinity are accepted here, so callers need a range check
// afterwards. On failure result is left untouched.
bool ParseHex(const char* begin, const char* end, float& result)
{
    if (end - begin != 8)
        return false;
    uint32_t bits = 0;
    int invalid = 0;
    for (const char* c = begin; c != end; ++c) {
        int digit = kHexDigits.value[static_cast<unsigned char>(*c)];
        // Valid digits are 0 to 15 and never set the sign bit, while -1 does. One bad character
        // therefore leaves invalid negative to the end, and a single test after the loop covers
        // all eight.
        invalid |= digit;
        bits = (bits << 4) | uint32_t(digit & 0xF);
    }
    if (invalid < 0)
        return false;
    // Copying the bytes keeps the exact bit pattern; a cast would convert the integer's value
    // instead.
    memcpy(&result, &bits, sizeof result);
    return true;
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
// FieldProblems

void FieldProblems::fail(const std::string& problem)
{
    if (m_problem.empty())
        m_problem = problem;
}

std::string FieldProblems::name(const char* key) const
{
    return m_prefix ? "\"" + std::string(m_prefix) + "." + key + "\"" : "\"" + std::string(key) + "\"";
}

void FieldProblems::failNumber(const char* key, bool isString, const char* begin, const char* end)
{
    if (isString)
        fail(name(key) + " is " + Quote(begin, end) + ", not eight hex digits");
    else
        fail(name(key) + " is not a number");
}

bool FieldProblems::inRange(const char* key, float f, Range range)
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

// Box2D's Normalize leaves a vector shorter than b2_epsilon as it is, so such an axis would have
// no unit direction. A NaN length also compares false.
bool IsUsableAxis(const b2Vec2& axis) { return axis.Length() > b2_epsilon; }

bool IsFiniteInBodyFrame(const b2Body* body, const b2Vec2& worldPoint)
{
    // As b2MouseJoint computes its local anchor.
    return b2MulT(body->GetTransform(), worldPoint).IsValid();
}

// ---------------------------------------------------------------------------
// Mass
//
// Box2D 2.4.1 computes a dynamic body's mass in single precision, as
// b2Body::ResetMassData and b2Body::SetMassData do below, and aborts when
// the rotational inertia left about the centre of mass is not above 0. The
// checks repeat those computations operation for operation (the library is
// built for plain SSE arithmetic, without fused multiply-adds, as this code
// is), so what they refuse is exactly what Box2D would fail on: no margin.

enum class MassFault
{
    none,
    overflow,    // the mass, the centre or the inertia is not finite
    tinyMass,    // 1 / mass is not finite
    noInertia,   // Box2D's assertion: no inertia left about the centre
    tinyInertia, // 1 / inertia about the centre is not finite
};

struct MassOutcome
{
    MassFault fault;
    float value; // the mass or the inertia that is too small
};

// b2Body::ResetMassData's running sums, added fixture by fixture in the
// order of the body's list (newest first).
struct MassSum
{
    float mass = 0.0f;
    b2Vec2 moment{0.0f, 0.0f};
    float inertia = 0.0f;

    void add(const b2MassData& data)
    {
        mass += data.mass;
        moment += data.mass * data.center;
        inertia += data.I;
    }
};

namespace {

const char* const kTooSmall = ", too small for Box2D to invert";

// What ResetMassData makes of the sums of a dynamic body.
MassOutcome Outcome(const MassSum& sum, bool fixedRotation)
{
    b2Vec2 center = sum.moment;
    if (sum.mass > 0.0f)
        center *= 1.0f / sum.mass;
    bool rotates = sum.inertia > 0.0f && !fixedRotation;
    if (!std::isfinite(sum.mass) || (rotates && !std::isfinite(sum.inertia)))
        return {MassFault::overflow, 0.0f};
    // (An infinite inverse also leaves the centre NaN.)
    if (sum.mass > 0.0f && !HasFiniteInverse(sum.mass))
        return {MassFault::tinyMass, sum.mass};
    if (!center.IsValid())
        return {MassFault::overflow, 0.0f};
    if (!rotates)
        return {MassFault::none, 0.0f};
    float central = sum.inertia - sum.mass * b2Dot(center, center);
    if (!(central > 0.0f))
        return {MassFault::noInertia, central};
    if (!HasFiniteInverse(central))
        return {MassFault::tinyInertia, central};
    return {MassFault::none, 0.0f};
}

// Why adding a fixture leaves body `bodyIndex` with this outcome.
std::string FixtureProblem(const MassOutcome& outcome, size_t bodyIndex)
{
    if (outcome.fault == MassFault::none)
        return std::string();
    std::string body = "body " + std::to_string(bodyIndex);
    switch (outcome.fault) {
    case MassFault::none:
        return std::string();
    case MassFault::overflow:
        return "its mass would overflow the mass or rotational inertia of " + body;
    case MassFault::tinyMass:
        return "its mass would give " + body + " a mass of " + FormatNumber(outcome.value) + kTooSmall;
    case MassFault::noInertia:
        return "its mass would leave " + body + " without rotational inertia about its centre of mass";
    case MassFault::tinyInertia:
        return "its mass would give " + body + " a rotational inertia of " + FormatNumber(outcome.value) +
               " about its centre of mass" + kTooSmall;
    }
    return std::string();
}

// Box2D's sums over a body's fixture list, optionally with a fixture about
// to be created (CreateFixture puts it first).
MassSum ListSum(const b2Body* body, const b2FixtureDef* extra = nullptr)
{
    MassSum sum;
    b2MassData data;
    if (extra && extra->density != 0.0f) {
        extra->shape->ComputeMass(&data, extra->density);
        sum.add(data);
    }
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0.0f)
            continue;
        f->GetMassData(&data);
        sum.add(data);
    }
    return sum;
}

bool HasNoMass(const b2MassData& data) { return data.mass == 0.0f && data.I == 0.0f; }

} // namespace

std::string MassDataProblem(const b2Body* body, const b2MassData& data)
{
    if (body->GetType() != b2_dynamicBody)
        return std::string();
    if (data.mass > 0.0f && !HasFiniteInverse(data.mass))
        return "\"massData-mass\" is " + FormatNumber(data.mass) + kTooSmall;
    if (!(data.I > 0.0f) || body->IsFixedRotation())
        return std::string();
    // As b2Body::SetMassData computes it.
    float mass = data.mass > 0.0f ? data.mass : 1.0f;
    float central = data.I - mass * b2Dot(data.center, data.center);
    if (!(central > 0.0f))
        return "\"massData-I\" leaves no rotational inertia about \"massData-center\"";
    if (HasFiniteInverse(central))
        return std::string();
    if (data.center.x == 0.0f && data.center.y == 0.0f)
        return "\"massData-I\" is " + FormatNumber(data.I) + kTooSmall;
    return "\"massData-I\" leaves a rotational inertia of " + FormatNumber(central) +
           " about \"massData-center\"" + kTooSmall;
}

std::string FixtureMassProblem(const b2Body* body, const b2FixtureDef& def, size_t bodyIndex)
{
    if (!def.shape || body->GetType() != b2_dynamicBody || !(def.density > 0.0f))
        return std::string();
    return FixtureProblem(Outcome(ListSum(body, &def), body->IsFixedRotation()), bodyIndex);
}

// ---------------------------------------------------------------------------
// DensityPlan

namespace {

// Unit roundoff of single precision.
constexpr double kRoundoff = 0x1p-24;
// Past these sizes a float sum stays far from overflow and underflow, so
// the error bound below holds.
constexpr double kSafelyLarge = 1.0e37;
constexpr double kSafelySmall = 1.0e-30;

} // namespace

std::string DensityPlan::problem(const b2FixtureDef& def, size_t bodyIndex)
{
    m_candidateValid = false;
    if (!def.shape || !(def.density > 0.0f))
        return std::string();
    def.shape->ComputeMass(&m_candidate, def.density);
    m_candidateValid = true;
    if (HasNoMass(m_candidate))
        return std::string(); // adds nothing to sums that passed already
    MassOutcome outcome;
    if (!certainOutcome(outcome)) {
        if (m_exactBudget >= int64_t(m_masses.size()) + 1) {
            m_exactBudget -= int64_t(m_masses.size()) + 1;
            outcome = Outcome(exactSum(), m_fixedRotation);
        } else {
            outcome = nearOutcome();
        }
    }
    return FixtureProblem(outcome, bodyIndex);
}

// Box2D's own float sums with the candidate added: it comes first in the
// list, then the accepted fixtures newest first.
MassSum DensityPlan::exactSum() const
{
    MassSum sum;
    sum.add(m_candidate);
    for (size_t i = m_masses.size(); i-- > 0;)
        sum.add(m_masses[i]);
    return sum;
}

// The sums in double precision with the candidate added, and a bound on how
// far Box2D's float computation of the inertia about the centre can stray
// from the exact value (rounding of k terms: each float sum of k terms is
// within (k - 1) u of its value, and the division, products and squares
// add a few u more; a factor 2 to spare covers the double arithmetic).
// Decides when the bound leaves no doubt: everything far from overflow and
// underflow, and the inertia about the centre farther from 0 than the
// bound. Terms of either sign (a polygon's inertia can round below 0) make
// the bound unsound, and are left to the exact sum.
bool DensityPlan::certainOutcome(MassOutcome& outcome) const
{
    const b2MassData& c = m_candidate;
    if (m_irregular || !(c.mass > 0.0f) || c.I < 0.0f || !std::isfinite(c.mass) || !std::isfinite(c.I) ||
        !c.center.IsValid())
        return false;
    double k = double(m_masses.size() + 1);
    double g = (k + 10.0) * kRoundoff;
    if (g > 0.25)
        return false;
    g /= 1.0 - g;
    double mass = m_sums.mass + c.mass;
    double mx = m_sums.momentX + double(c.mass) * c.center.x;
    double my = m_sums.momentY + double(c.mass) * c.center.y;
    double inertia = m_sums.inertia + c.I;
    double spread = m_sums.spread + double(c.mass) * (std::fabs(c.center.x) + std::fabs(c.center.y));
    double moment = std::sqrt(mx * mx + my * my);
    double shift = (mx * mx + my * my) / mass;
    double limit = kSafelyLarge / (1.0 + g);
    if (mass > limit || inertia > limit || spread > limit || shift > limit || mass * (1.0 - g) < kSafelySmall)
        return false;
    bool rotates = inertia > 0.0 && !m_fixedRotation;
    if (!rotates) {
        outcome = {MassFault::none, 0.0f};
        return true;
    }
    double bound = 4.0 * g * (inertia + shift + (2.0 * moment * spread + spread * spread) / mass) + k * 1.0e-37;
    double central = inertia - shift;
    if (central - bound > kSafelySmall) {
        outcome = {MassFault::none, 0.0f};
        return true;
    }
    if (central + bound < 0.0) {
        outcome = {MassFault::noInertia, float(central)};
        return true;
    }
    return false;
}

// The outcome as the double sums give it, for bodies past the budget of
// exact sums; finish() checks Box2D's own sum.
MassOutcome DensityPlan::nearOutcome() const
{
    const b2MassData& c = m_candidate;
    double mass = m_sums.mass + c.mass;
    double mx = m_sums.momentX + double(c.mass) * c.center.x;
    double my = m_sums.momentY + double(c.mass) * c.center.y;
    double inertia = m_sums.inertia + c.I;
    double shift = mass > 0.0 ? (mx * mx + my * my) / mass : 0.0;
    bool rotates = inertia > 0.0 && !m_fixedRotation;
    if (!(mass <= FLT_MAX) || !(inertia <= FLT_MAX) || !(std::fabs(mx) <= FLT_MAX) || !(std::fabs(my) <= FLT_MAX))
        return {MassFault::overflow, 0.0f};
    if (mass > 0.0 && !HasFiniteInverse(float(mass)))
        return {MassFault::tinyMass, float(mass)};
    if (!rotates)
        return {MassFault::none, 0.0f};
    double central = inertia - shift;
    if (!(central > 0.0))
        return {MassFault::noInertia, float(central)};
    if (!HasFiniteInverse(float(central)))
        return {MassFault::tinyInertia, float(central)};
    return {MassFault::none, 0.0f};
}

void DensityPlan::add(b2Fixture* fixture, float density, const b2FixtureDef& def)
{
    if (!(density > 0.0f))
        return;
    m_pending.push_back({fixture, density});
    b2Fixture* newest = fixture->GetBody()->GetFixtureList();
    if (newest != fixture)
        m_pending.push_back({newest, density});
    // Edges and chains (made without def.shape) have no mass.
    if (!m_candidateValid && !def.shape)
        return;
    if (!m_candidateValid)
        def.shape->ComputeMass(&m_candidate, density);
    m_candidateValid = false;
    const b2MassData& c = m_candidate;
    if (HasNoMass(c))
        return;
    m_masses.push_back(c);
    m_irregular = m_irregular || c.mass < 0.0f || c.I < 0.0f;
    m_sums.mass += c.mass;
    m_sums.momentX += double(c.mass) * c.center.x;
    m_sums.momentY += double(c.mass) * c.center.y;
    m_sums.inertia += c.I;
    m_sums.spread += double(c.mass) * (std::fabs(c.center.x) + std::fabs(c.center.y));
}

std::string DensityPlan::finish(b2Body* body)
{
    if (m_pending.empty())
        return std::string();
    for (const auto& entry : m_pending)
        entry.first->SetDensity(entry.second);
    // Box2D's own sum over the fixture list as it now stands. Each fixture
    // was checked as it came, so this only fails for fixtures that were
    // past the budget of exact sums and decided on the double sums.
    MassOutcome outcome = Outcome(ListSum(body), body->IsFixedRotation());
    if (outcome.fault == MassFault::none) {
        body->ResetMassData();
        return std::string();
    }
    for (const auto& entry : m_pending)
        entry.first->SetDensity(0.0f);
    if (outcome.fault == MassFault::noInertia)
        return "its fixtures leave it no rotational inertia about its centre of mass";
    if (outcome.fault == MassFault::overflow)
        return "its fixtures overflow its mass or rotational inertia";
    return "its fixtures give it a mass or rotational inertia too small for Box2D to invert";
}

} // namespace worldjson
