// Reading the members of document objects with their checks, over either
// kind of parsed value (json_values.h): the decoders of floats, vectors and
// vertex lists, and what JsonCpp's accessors make of each JSON kind, written
// once for both.
//
// Internal to the serializer.
#pragma once

#include "worldjson/document_checks.h"
#include "worldjson/json_values.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace worldjson {

// ---- what a value stands for, as JsonCpp's accessors read it -------------

template <class Value>
bool IsNumber(const Value& value)
{
    JsonKind kind = value.kind();
    return kind == JsonKind::integer || kind == JsonKind::unsignedInteger || kind == JsonKind::real;
}

// A number as a double (asDouble).
template <class Value>
double NumberAsDouble(const Value& value)
{
    switch (value.kind()) {
    case JsonKind::integer: return double(value.integer());
    case JsonKind::unsignedInteger: return double(value.unsignedInteger());
    default: return value.real();
    }
}

// A boolean or a number as a flag (asBool): numbers other than 0 (and NaN)
// are true.
template <class Value>
bool AsFlag(const Value& value)
{
    switch (value.kind()) {
    case JsonKind::boolean: return value.boolean();
    case JsonKind::integer: return value.integer() != 0;
    case JsonKind::unsignedInteger: return value.unsignedInteger() != 0;
    default: {
        int kind = std::fpclassify(value.real());
        return kind != FP_ZERO && kind != FP_NAN;
    }
    }
}

// A number that is an int (isInt, then asInt): an integer in range, or a
// real with no fraction in range.
template <class Value>
bool AsInt(const Value& value, int& result)
{
    switch (value.kind()) {
    case JsonKind::integer: {
        int64_t i = value.integer();
        if (i < INT_MIN || i > INT_MAX)
            return false;
        result = int(i);
        return true;
    }
    case JsonKind::unsignedInteger: {
        uint64_t u = value.unsignedInteger();
        if (u > uint64_t(INT_MAX))
            return false;
        result = int(u);
        return true;
    }
    case JsonKind::real: {
        double d = value.real();
        double whole = 0.0;
        if (!(d >= INT_MIN && d <= INT_MAX) || std::modf(d, &whole) != 0.0)
            return false;
        result = int(d);
        return true;
    }
    default: return false;
    }
}

// The float a JSON value stands for: an integer, a real, a boolean or a hex
// string. False for anything else (null included).
template <class Value>
bool DecodeFloat(const Value& value, float& result)
{
    switch (value.kind()) {
    case JsonKind::integer: result = float(value.integer()); return true;
    case JsonKind::unsignedInteger: result = float(value.unsignedInteger()); return true;
    case JsonKind::real: result = float(value.real()); return true;
    case JsonKind::boolean: result = value.boolean() ? 1.0f : 0.0f; return true;
    case JsonKind::string: {
        std::string_view text = value.string();
        return ParseHex(text.data(), text.data() + text.size(), result);
    }
    default: return false;
    }
}

// A member of an object (JSON null included), or no value when the object
// has no such member or is no object.
template <class Value>
Value Member(const Value& object, const char* key)
{
    if (!object.exists() || !object.isObject())
        return Value();
    return object.findMember(key);
}

// The same, with a JSON null member counted as missing.
template <class Value>
Value MemberUnlessNull(const Value& object, const char* key)
{
    Value member = Member(object, key);
    return member.exists() && !member.isNull() ? member : Value();
}

// The "x" and "y" members of an object (each no value when missing), in
// one walk of its members; the last of a key given twice.
template <class Value>
void FindXY(const Value& object, Value& x, Value& y)
{
    x = Value();
    y = Value();
    if (!object.isObject())
        return;
    object.forEachMember([&](std::string_view name, const Value& value) {
        if (name.size() == 1 && name[0] == 'x')
            x = value;
        else if (name.size() == 1 && name[0] == 'y')
            y = value;
    });
}

// ---- member lookup ---------------------------------------------------------

// Member names are short: compared in place rather than through a call.
inline bool SameName(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The members of one object, walked once so that looking keys up among
// them is cheap: the reader asks an object for every key it may hold (about
// twenty for a body, most of them absent), and a lookup goes straight to
// the members whose names have the key's length and compares bytes with
// those alone. A key given twice keeps its last value. An object of more
// members than fit, which no document of the writer has, is searched
// instead, as are keys longer than any the index keeps.
template <class Value>
class MemberIndex
{
public:
    explicit MemberIndex(const Value& object) : m_object(object)
    {
        memset(m_first, kNone, sizeof m_first);
        if (!object.isObject()) {
            m_indexed = true;
            return;
        }
        bool fits = true;
        object.forEachMember([&](std::string_view name, const Value& value) {
            // No key the index answers for is this long.
            if (!fits || name.size() > kLongestName)
                return;
            for (uint8_t i = m_first[name.size()]; i != kNone; i = m_entries[i].next) {
                if (SameName(m_entries[i].name, name.data(), name.size())) {
                    m_entries[i].value() = value;
                    return;
                }
            }
            if (m_count == kCapacity) {
                fits = false;
                return;
            }
            Entry& entry = m_entries[m_count];
            entry.name = name.data();
            new (entry.storage) Value(value);
            entry.next = m_first[name.size()];
            m_first[name.size()] = m_count++;
        });
        m_indexed = fits;
    }

    // As Member(object, key).
    Value find(const char* key) const
    {
        size_t length = strlen(key);
        if (!m_indexed || length > kLongestName)
            return Member(m_object, key);
        for (uint8_t i = m_first[length]; i != kNone; i = m_entries[i].next)
            if (SameName(m_entries[i].name, key, length))
                return m_entries[i].value();
        return Value();
    }

private:
    static constexpr size_t kCapacity = 32;
    static constexpr size_t kLongestName = 31;
    static constexpr uint8_t kNone = 0xFF;

    // Left uninitialised until used: an index is made for every object
    // read, and holds far fewer members than it has room for.
    static_assert(std::is_trivially_copyable<Value>::value && std::is_trivially_destructible<Value>::value,
                  "values are kept as raw bytes");
    struct Entry
    {
        const char* name;
        alignas(Value) unsigned char storage[sizeof(Value)];
        uint8_t next; // the next entry whose name has this length

        Value& value() { return *reinterpret_cast<Value*>(storage); }
        const Value& value() const { return *reinterpret_cast<const Value*>(storage); }
    };

    Value m_object;
    bool m_indexed = false; // false: find() searches the object
    uint8_t m_count = 0;
    uint8_t m_first[kLongestName + 1]; // by name length: its first entry
    Entry m_entries[kCapacity];
};

// ---- the members of one document object, checked -------------------------

// Reads the members of one document object with their checks. The first
// problem is kept and later reads give their defaults, so a caller reads
// everything it needs and then asks whether it all passed. A member that
// is present but JSON null counts as missing for floats, vectors (and
// their components) and vertex lists (and their elements); for flags,
// integers and names it is a value of the wrong type.
template <class Value>
class Fields : public FieldProblems
{
public:
    explicit Fields(const Value& object, const char* prefix = nullptr) : FieldProblems(prefix), m_members(object) {}

    // Present and not null, or no value.
    Value member(const char* key) const
    {
        Value value = m_members.find(key);
        return value.exists() && !value.isNull() ? value : Value();
    }

    float number(const char* key, float defaultValue, Range range)
    {
        Value value = present(key);
        if (!value.exists() || value.isNull())
            return defaultValue;
        float result = 0.0f;
        if (!decode(key, value, result))
            return defaultValue;
        return inRange(key, result, range) ? result : defaultValue;
    }

    // A vector in the object form: an object with "x" and "y", or the
    // integer 0 for the zero vector.
    b2Vec2 vector(const char* key, b2Vec2 defaultValue, Range range)
    {
        Value value = present(key);
        if (!value.exists() || value.isNull())
            return defaultValue;
        if (IsNumber(value)) {
            if (NumberAsDouble(value) == 0.0)
                return b2Vec2(0.0f, 0.0f);
            fail(name(key) + " is not a vector");
            return defaultValue;
        }
        if (!value.isObject()) {
            fail(name(key) + " is not a vector");
            return defaultValue;
        }
        b2Vec2 v(0.0f, 0.0f);
        Value x, y;
        FindXY(value, x, y);
        // A null component is a missing one: 0.
        if ((x.exists() && !x.isNull() && !decode(key, x, v.x)) ||
            (y.exists() && !y.isNull() && !decode(key, y, v.y)))
            return defaultValue;
        if (!inRange(key, v.x, range) || !inRange(key, v.y, range))
            return defaultValue;
        return v;
    }

    // A vertex list in the array form: parallel "x" and "y" arrays.
    bool vertices(const char* key, std::vector<b2Vec2>& result, size_t minCount, size_t maxCount)
    {
        result.clear();
        if (failed())
            return false;
        Value value = member(key);
        if (!value.exists() || !value.isObject()) {
            fail(name(key) + " is missing or not an object of \"x\" and \"y\" arrays");
            return false;
        }
        Value xs, ys;
        FindXY(value, xs, ys);
        if (!xs.exists() || !ys.exists() || !xs.isArray() || !ys.isArray()) {
            fail(name(key) + " needs \"x\" and \"y\" arrays");
            return false;
        }
        size_t count = xs.size();
        if (count != ys.size()) {
            fail(name(key) + " has " + std::to_string(count) + " x and " + std::to_string(ys.size()) + " y values");
            return false;
        }
        if (count < minCount || count > maxCount) {
            fail(name(key) + " has " + std::to_string(count) + " vertices; " +
                 (maxCount == SIZE_MAX ? "at least " + std::to_string(minCount)
                                       : std::to_string(minCount) + " to " + std::to_string(maxCount)) +
                 " are needed");
            return false;
        }
        result.resize(count);
        typename Value::Elements xWalk(xs), yWalk(ys);
        for (size_t i = 0; i < count; ++i) {
            b2Vec2& v = result[i];
            Value x = xWalk.next();
            Value y = yWalk.next();
            // A null element (a gap in an array built in code is one) is a
            // missing component: 0.
            v.x = 0.0f;
            v.y = 0.0f;
            if ((!x.isNull() && !decode(key, x, v.x)) || (!y.isNull() && !decode(key, y, v.y)))
                return false;
            if (!inRange(key, v.x, kCoordinateRange) || !inRange(key, v.y, kCoordinateRange))
                return false;
        }
        return true;
    }

    bool flag(const char* key, bool defaultValue)
    {
        Value value = present(key);
        if (!value.exists())
            return defaultValue;
        if (value.kind() == JsonKind::boolean || IsNumber(value))
            return AsFlag(value);
        fail(name(key) + " is not a boolean");
        return defaultValue;
    }

    int integer(const char* key, int defaultValue, int low, int high)
    {
        Value value = present(key);
        if (!value.exists())
            return defaultValue;
        int result = 0;
        if (!AsInt(value, result)) {
            fail(name(key) + " is not an integer");
            return defaultValue;
        }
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
        Value value = present(key);
        if (!value.exists())
            return std::string();
        if (!value.isString()) {
            fail(name(key) + " is not a string");
            return std::string();
        }
        return std::string(value.string());
    }

    // An array member; no value when it is missing or JSON null.
    Value array(const char* key)
    {
        if (failed())
            return Value();
        Value value = member(key);
        if (!value.exists())
            return Value();
        if (!value.isArray()) {
            fail(name(key) + " is not an array");
            return Value();
        }
        return value;
    }

private:
    // Present, null included; no value once a problem was found.
    Value present(const char* key) const { return failed() ? Value() : m_members.find(key); }

    bool decode(const char* key, const Value& value, float& result)
    {
        if (DecodeFloat(value, result))
            return true;
        bool isString = value.isString();
        std::string_view text = isString ? value.string() : std::string_view();
        failNumber(key, isString, text.data(), text.data() + text.size());
        return false;
    }

    MemberIndex<Value> m_members;
};

} // namespace worldjson
