// The reader's checks of untrusted document values: JSON types, ranges, and
// the mass a body's fixtures and mass data give it. Nothing here builds
// Box2D objects; sorvex_reader.cpp does, once a check has passed.
//
// Internal to the serializer.
#pragma once

#include "physics/compat.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace worldjson {

struct Range
{
    float low;
    float high;
};

// The ranges of value_limits.h, by what a value measures.
extern const Range kCoordinateRange;    // local coordinates, gravity
extern const Range kLengthRange;        // radii, joint lengths
extern const Range kStateRange;         // positions, angles, velocities, world points
extern const Range kStateLengthRange;   // current pulley lengths
extern const Range kSignedRange;        // rates that may be negative
extern const Range kNonNegativeRange;   // rates that may not
extern const Range kMassRange;          // mass data
extern const Range kInertiaRange;       // mass data
extern const Range kNonNegativeQuantityRange; // densities, forces, torques

// Document text for a message, cut short so that a hostile document cannot
// flood the output.
std::string Quote(const char* begin, const char* end);
std::string FormatNumber(double value);

// Eight hex digits (either case) to the float with those bits.
bool ParseHex(const char* begin, const char* end, float& result);
// "body 3" or "body 3 "name"", for messages.
std::string Describe(const char* kind, size_t index, const std::string& name);

// What the reader's Fields (document_fields.h) share whatever the kind of
// value: the first problem found, and the messages.
class FieldProblems
{
public:
    explicit FieldProblems(const char* prefix) : m_prefix(prefix) {}

    bool failed() const { return !m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    void fail(const std::string& problem);

    // The member's name as messages quote it.
    std::string name(const char* key) const;
    // A check of a value already read: records "KEY is VALUE; it must be
    // LOW to HIGH" when it fails.
    bool inRange(const char* key, float f, Range range);
    // Records why a value is no float: a string of other than eight hex
    // digits, or a value of another kind.
    void failNumber(const char* key, bool isString, const char* begin, const char* end);

private:
    const char* m_prefix;
    std::string m_problem;
};

bool IsUsableAxis(const b2Vec2& axis);
// True when a world point has finite coordinates in the body's frame.
bool IsFiniteInBodyFrame(const b2Body* body, const b2Vec2& worldPoint);

// Why body->SetMassData(&data) would abort or leave Box2D a mass or
// rotational inertia it cannot invert; empty when it is fine. A dynamic
// body takes a mass of 0 or less as 1, and ignores the inertia when it has
// fixed rotation; static and kinematic bodies ignore mass data.
std::string MassDataProblem(const b2Body* body, const b2MassData& data);

// Why body->CreateFixture(&def) would abort, overflow or leave the body a
// mass or rotational inertia Box2D cannot invert; empty when it is fine.
std::string FixtureMassProblem(const b2Body* body, const b2FixtureDef& def, size_t bodyIndex);

struct MassOutcome;
struct MassSum;

// The fixtures of a dynamic body are created without density and given it
// all at once: b2Body::CreateFixture recomputes the body's mass over all its
// fixtures each time a dense one is added, which makes a body of n fixtures
// cost n^2 (minutes for a document of a few megabytes). The mass Box2D ends
// with is the same: it sums the final fixture list either way.
//
// Each fixture is still judged as Box2D would judge it, created with its
// density after the fixtures accepted before it: refused when Box2D would
// abort (no rotational inertia left about the centre of mass, as its float
// arithmetic computes it), overflow, or leave a mass or an inertia too small
// for a finite inverse (which poisons every body it touches with NaN).
// Box2D's float sums depend on the order of the terms, and a new fixture
// comes first in its list, so an exact sum costs one term per fixture
// already accepted; a bound on the rounding settles almost every fixture
// from running sums instead, and only fixtures near the edge are summed
// exactly. Exact sums draw on `exactBudget` (terms, shared by a read); once
// it is spent, fixtures are decided on the running sums and finish() checks
// Box2D's sum of the whole body.
class DensityPlan
{
public:
    DensityPlan(bool fixedRotation, int64_t& exactBudget)
        : m_fixedRotation(fixedRotation), m_exactBudget(exactBudget)
    {
    }

    // Why adding this fixture would leave the body a mass Box2D cannot use;
    // empty when it is fine.
    std::string problem(const b2FixtureDef& def, size_t bodyIndex);

    // Records a fixture created without density (and its twin, when the
    // body's newest fixture is one) that is to get `density`: the fixture
    // problem() was last asked about.
    void add(b2Fixture* fixture, float density, const b2FixtureDef& def);

    // Gives the fixtures their densities and the body its mass. Why not
    // (and nothing changed) when Box2D's own sum would abort or leave a
    // mass or inertia it cannot invert; empty when it was done.
    std::string finish(b2Body* body);

private:
    bool certainOutcome(MassOutcome& outcome) const;
    MassOutcome nearOutcome() const;
    MassSum exactSum() const;

    struct Sums
    {
        double mass = 0.0;
        double momentX = 0.0;
        double momentY = 0.0;
        double inertia = 0.0;
        double spread = 0.0; // the sum of mass times |x| + |y| of the centre
    };

    bool m_fixedRotation;
    int64_t& m_exactBudget;
    // The accepted fixtures with mass, in document order.
    std::vector<b2MassData> m_masses;
    Sums m_sums;
    bool m_irregular = false; // a term below 0: no bound, exact sums only
    b2MassData m_candidate{};
    bool m_candidateValid = false;
    std::vector<std::pair<b2Fixture*, float>> m_pending;
};

} // namespace worldjson
