// The reader's view of a JSON value, over the two parsed forms a document
// comes in: a JsonCpp tree (Json::Value, the form callers pass to
// j2b2World) and a simdjson document (the form documents read from text are
// parsed into). The reader's checks and building are written once, over
// this view; both forms give the same answers for the same document.
//
// Where the two parsers' trees differ, the view takes JsonCpp's reading:
// - an object holding a key twice has its last value (simdjson keeps both);
// - an array built in code may have gaps, which read as null elements.
// Integers come as signed or unsigned 64-bit values (JsonCpp makes positive
// integers above 2^31 - 1 unsigned, simdjson only those above 2^63 - 1);
// everything the reader asks of a number depends on its value alone.
//
// Internal to the serializer.
#pragma once

#include <json/json.h>
#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace worldjson {

enum class JsonKind : uint8_t
{
    null,
    boolean,
    integer,         // a signed 64-bit integer
    unsignedInteger, // an unsigned 64-bit integer
    real,
    string,
    array,
    object,
};

// A JsonCpp value. Default-constructed: no value (a missing member).
class JsonCppValue
{
public:
    JsonCppValue() = default;
    explicit JsonCppValue(const Json::Value* value) : m_value(value) {}

    bool exists() const { return m_value != nullptr; }
    JsonKind kind() const
    {
        switch (m_value->type()) {
        case Json::nullValue: return JsonKind::null;
        case Json::intValue: return JsonKind::integer;
        case Json::uintValue: return JsonKind::unsignedInteger;
        case Json::realValue: return JsonKind::real;
        case Json::stringValue: return JsonKind::string;
        case Json::booleanValue: return JsonKind::boolean;
        case Json::arrayValue: return JsonKind::array;
        case Json::objectValue: return JsonKind::object;
        }
        return JsonKind::null;
    }
    bool isNull() const { return m_value->isNull(); }
    bool isObject() const { return m_value->isObject(); }
    bool isArray() const { return m_value->isArray(); }
    bool isString() const { return m_value->isString(); }

    bool boolean() const { return m_value->asBool(); }
    int64_t integer() const { return m_value->asLargestInt(); }
    uint64_t unsignedInteger() const { return m_value->asLargestUInt(); }
    double real() const { return m_value->asDouble(); }
    std::string_view string() const
    {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (!m_value->getString(&begin, &end))
            return std::string_view();
        return std::string_view(begin, size_t(end - begin));
    }
    // The number of elements of an array (its last index + 1).
    size_t size() const { return m_value->size(); }

    // Calls f(key, value) for each member of an object.
    template <class F>
    void forEachMember(F f) const
    {
        for (auto it = m_value->begin(), end = m_value->end(); it != end; ++it) {
            const char* keyEnd = nullptr;
            const char* key = it.memberName(&keyEnd);
            f(std::string_view(key, size_t(keyEnd - key)), JsonCppValue(&*it));
        }
    }
    // The member of an object with this key, or no value.
    JsonCppValue findMember(std::string_view key) const
    {
        return JsonCppValue(m_value->find(key.data(), key.data() + key.size()));
    }

    // The elements of an array in index order: a gap (an index an array
    // built in code never set) is the null element value[i] gives.
    class Elements
    {
    public:
        // No value: no elements.
        explicit Elements(const JsonCppValue& array)
        {
            if (array.exists()) {
                m_next = array.m_value->begin();
                m_end = array.m_value->end();
            }
        }
        // Element i on the i-th call (call at most size() times).
        JsonCppValue next()
        {
            const Json::Value* element = &Json::Value::nullSingleton();
            if (!(m_next == m_end) && m_next.index() == m_index) {
                element = &*m_next;
                ++m_next;
            }
            ++m_index;
            return JsonCppValue(element);
        }

    private:
        Json::Value::const_iterator m_next;
        Json::Value::const_iterator m_end;
        Json::ArrayIndex m_index = 0;
    };

private:
    const Json::Value* m_value = nullptr;
};

// A value of a simdjson document. Default-constructed: no value.
class SimdValue
{
public:
    SimdValue() = default;
    explicit SimdValue(simdjson::dom::element element) : m_element(element), m_exists(true) {}

    bool exists() const { return m_exists; }
    JsonKind kind() const
    {
        using simdjson::dom::element_type;
        switch (m_element.type()) {
        case element_type::NULL_VALUE: return JsonKind::null;
        case element_type::INT64: return JsonKind::integer;
        case element_type::UINT64: return JsonKind::unsignedInteger;
        case element_type::DOUBLE: return JsonKind::real;
        case element_type::STRING: return JsonKind::string;
        case element_type::BOOL: return JsonKind::boolean;
        case element_type::ARRAY: return JsonKind::array;
        case element_type::OBJECT: return JsonKind::object;
        }
        return JsonKind::null;
    }
    bool isNull() const { return m_element.is_null(); }
    bool isObject() const { return m_element.is_object(); }
    bool isArray() const { return m_element.is_array(); }
    bool isString() const { return m_element.is_string(); }

    // Each getter is asked only of a value of its kind.
    bool boolean() const { return m_element.get_bool().value_unsafe(); }
    int64_t integer() const { return m_element.get_int64().value_unsafe(); }
    uint64_t unsignedInteger() const { return m_element.get_uint64().value_unsafe(); }
    double real() const { return m_element.get_double().value_unsafe(); }
    std::string_view string() const { return m_element.get_string().value_unsafe(); }
    size_t size() const { return m_element.get_array().value_unsafe().size(); }

    template <class F>
    void forEachMember(F f) const
    {
        simdjson::dom::object object = m_element.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair member : object)
            f(member.key, SimdValue(member.value));
    }
    // The last member with this key, as JsonCpp keeps it.
    SimdValue findMember(std::string_view key) const
    {
        SimdValue found;
        forEachMember([&](std::string_view name, SimdValue value) {
            if (name == key)
                found = value;
        });
        return found;
    }

    class Elements
    {
    public:
        // No value: no elements.
        explicit Elements(const SimdValue& array)
        {
            if (array.exists())
                m_next = array.m_element.get_array().value_unsafe().begin();
        }
        SimdValue next()
        {
            SimdValue element(*m_next);
            ++m_next;
            return element;
        }

    private:
        simdjson::dom::array::iterator m_next;
    };

private:
    simdjson::dom::element m_element;
    bool m_exists = false;
};

} // namespace worldjson
