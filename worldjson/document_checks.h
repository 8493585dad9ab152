// The reader's checks of untrusted document values: JSON types, ranges, and
// the mass a body's fixtures and mass data give it. Nothing here builds
// Box2D objects; sorvex_reader.cpp does, once a check has passed.
//
// Internal to the serializer.
#pragma once

#include "physics/compat.h"

#include <json/json.h>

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
// The float a JSON value stands for: an integer, a real, a boolean or a hex
// string. False for anything else (null included).
bool DecodeFloat(const Json::Value& value, float& result);
// A member of an object, or null when the object has no such member. A
// member that is JSON null is returned: whether null means "missing"
// depends on where it stands.
const Json::Value* Member(const Json::Value& object, const char* key);
// The same, with a JSON null member counted as missing (shape members and
// arrays, where the format reads null as "none").
const Json::Value* MemberUnlessNull(const Json::Value& object, const char* key);

// The members of one object, walked once so that looking keys up among
// them is cheap. Json::Value::find compares whole keys down JsonCpp's tree
// on every call, and the reader asks an object for every key it may hold
// (about twenty for a body, most of them absent); here a lookup goes
// straight to the members whose names have the key's length and compares
// bytes with those alone. An object of more members than fit, which no
// document of the writer has, is asked through find() instead, as are keys
// longer than any the index keeps.
class MemberIndex
{
public:
    explicit MemberIndex(const Json::Value& object);
    // As Member(object, key).
    const Json::Value* find(const char* key) const;

private:
    static constexpr size_t kCapacity = 32;
    static constexpr size_t kLongestName = 31;
    static constexpr uint8_t kNone = 0xFF;

    struct Entry
    {
        const char* name;
        const Json::Value* value;
        uint8_t next; // the next entry whose name has this length
    };

    const Json::Value& m_object;
    bool m_indexed = false; // false: find() asks JsonCpp
    uint8_t m_count = 0;
    uint8_t m_first[kLongestName + 1]; // by name length: its first entry
    Entry m_entries[kCapacity];
};

// The "x" and "y" members of an object (each null when missing), in one
// walk of its members.
void FindXY(const Json::Value& object, const Json::Value*& x, const Json::Value*& y);

// The elements of an array in index order. JsonCpp keeps an array as a tree
// keyed by index, so array[i] searches that tree on each call; a walk takes
// the elements as they stand. An element the array does not hold (a gap in
// an array built with value[5] = ...) comes out as null, the null element
// array[i] gives. Array is Json::Value or const Json::Value.
template <class Array>
class ArrayWalk
{
public:
    explicit ArrayWalk(Array& array) : m_next(array.begin()), m_end(array.end()) {}

    // Element i (0, 1, 2, ... on successive calls), or null where the array
    // has no such element.
    Array* next()
    {
        Array* element = nullptr;
        if (!(m_next == m_end) && m_next.index() == m_index) {
            element = &*m_next;
            ++m_next;
        }
        ++m_index;
        return element;
    }

private:
    decltype(std::declval<Array&>().begin()) m_next;
    decltype(std::declval<Array&>().begin()) m_end;
    Json::ArrayIndex m_index = 0;
};

// "body 3" or "body 3 "name"", for messages.
std::string Describe(const char* kind, size_t index, const std::string& name);

// Reads the members of one document object with their checks. The first
// problem is kept and later reads give their defaults, so a caller reads
// everything it needs and then asks whether it all passed. A member that
// is present but JSON null counts as missing for floats, vectors (and
// their components) and vertex lists (and their elements); for flags,
// integers and names it is a value of the wrong type.
class Fields
{
public:
    explicit Fields(const Json::Value& object, const char* prefix = nullptr)
        : m_members(object), m_prefix(prefix)
    {
    }

    bool failed() const { return !m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    void fail(const std::string& problem);

    // Present and not null.
    const Json::Value* member(const char* key) const
    {
        const Json::Value* value = m_members.find(key);
        return value && !value->isNull() ? value : nullptr;
    }

    float number(const char* key, float defaultValue, Range range);
    // A vector in the object form: an object with "x" and "y", or the
    // integer 0 for the zero vector.
    b2Vec2 vector(const char* key, b2Vec2 defaultValue, Range range);
    // A vertex list in the array form: parallel "x" and "y" arrays.
    bool vertices(const char* key, std::vector<b2Vec2>& result, size_t minCount, size_t maxCount);
    bool flag(const char* key, bool defaultValue);
    int integer(const char* key, int defaultValue, int low, int high);
    // The string member, or an empty one when it is missing.
    std::string text(const char* key);
    // An array member; null when it is missing or JSON null.
    const Json::Value* array(const char* key);

    // The member's name as messages quote it.
    std::string name(const char* key) const;
    // A check of a value already read: records "KEY is VALUE; it must be
    // LOW to HIGH" when it fails.
    bool inRange(const char* key, float f, Range range);

private:
    // Present, null included; nothing once a problem was found.
    const Json::Value* present(const char* key) const { return failed() ? nullptr : m_members.find(key); }
    bool decode(const char* key, const Json::Value& value, float& result);

    MemberIndex m_members;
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
