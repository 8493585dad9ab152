// Sorvex: a whole b2World to one JSON document and back, with names for
// bodies, fixtures and joints.
//
// The document format is described in docs/worldjson-format.md. Floats are
// written either as JSON numbers or as eight-digit hex strings of their bits
// (chosen by the constructor); 0 and 1 are always the integers 0 and 1.
//
// Reading treats the document as outside input: anything Box2D would reject
// is checked first. An object that cannot be built is skipped with one line
// on standard output, and the rest of the world is still built; the skipped
// object's place in m_readBodies / m_readJoints is null so indices stay
// aligned. getReadProblems() lists what the last read skipped.
//
// Documents read from text are parsed with simdjson, and with JsonCpp where
// simdjson does not take them (JsonCpp tolerates more, and gives the
// messages of a document that does not parse); the world is built straight
// from the parsed document, by one reader over either kind of value
// (worldjson/json_values.h), so both give the same world, names, messages
// and refusals. Json::Value input (j2b2World) and writing use JsonCpp.
//
// Depends on Box2D (through the bridge in physics/), JsonCpp and simdjson.
#pragma once

#include "physics/compat.h"
#include "physics/two_sided.h"

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

class Sorvex
{
public:
    explicit Sorvex(bool numericFloats);

    // ---- writing -------------------------------------------------------
    // The document of a world; an empty string for a null world, and, after
    // one line on standard output, when memory ran out.
    std::string writeToString(b2World* world);
    // Writes the document to a file. The text goes to a temporary file in
    // the same folder as it is made (a document of any size needs the memory
    // of one body or joint), which replaces the target only once it was
    // written whole, so a failure (memory running out too) leaves an
    // existing file untouched. Failures print one line to standard output.
    void writeToFile(b2World* world, const char* filename);
    // writeToFile that also tells whether the file was written.
    bool saveToFile(b2World* world, const char* filename);

    Json::Value b2j(b2World* world);
    Json::Value b2j(b2Body* body);
    Json::Value b2j(b2Fixture* fixture);
    Json::Value b2j(b2Joint* joint);

    void floatToJson(const char* name, float f, Json::Value& value);
    void vecToJson(const char* name, b2Vec2 v, Json::Value& value, int index = -1);
    static std::string floatToHex(float f);

    void setBodyName(b2Body* body, const char* name);
    void setFixtureName(b2Fixture* fixture, const char* name);
    void setJointName(b2Joint* joint, const char* name);
    std::string getBodyName(b2Body* body);
    std::string getFixtureName(b2Fixture* fixture);
    std::string getJointName(b2Joint* joint);

    int lookupBodyIndex(b2Body* body);
    int lookupJointIndex(b2Joint* joint);

    // ---- reading -------------------------------------------------------
    // A new world owned by the caller, or null when the document could not
    // be opened or parsed or is not a world at all.
    //
    // readFromFile holds the file's text once and frees it as soon as it is
    // parsed, before the world is built; so does readFromString with a text
    // moved into it (readFromString(std::move(text)) leaves text empty,
    // parsed or not), whose comments are blanked in place. A text passed as
    // it is stays the caller's, untouched: it is parsed from a copy without
    // its comments and whitespace (about half a written document), freed
    // once parsed.
    b2World* readFromFile(const char* filename);
    b2World* readFromString(const std::string& text);
    b2World* readFromString(std::string&& text);

    b2World* j2b2World(Json::Value root);
    b2Body* j2b2Body(b2World* world, Json::Value value);
    b2Fixture* j2b2Fixture(b2Body* body, Json::Value value);
    b2Joint* j2b2Joint(b2World* world, Json::Value value);

    // Decoders for well-formed values. A value of a kind they cannot decode
    // (an array, an object, a malformed hex string) gives defaultValue for a
    // float and 0 for a component; the reader itself checks documents more
    // strictly and reports what it rejects.
    static float jsonToFloat(const char* name, Json::Value& value, float defaultValue);
    static b2Vec2 jsonToVec(const char* name, Json::Value& value, int index, b2Vec2 defaultValue);
    // Eight hex digits (either case) to the float with those bits; 0 for any
    // other text.
    static float hexToFloat(std::string text);

    // ---- names -----------------------------------------------------------
    b2Body* getBodyByName(std::string name);
    b2Fixture* getFixtureByName(std::string name);
    b2Joint* getJointByName(std::string name);
    int getBodiesByName(std::string name, std::vector<b2Body*>& bodies);
    int getFixturesByName(std::string name, std::vector<b2Fixture*>& fixtures);
    int getJointsByName(std::string name, std::vector<b2Joint*>& joints);

    // The bodies and joints the last read created, in document order (gear
    // joints after the others); null where an object was skipped.
    const std::vector<b2Body*>& readBodies() const { return m_readBodies; }
    const std::vector<b2Joint*>& readJoints() const { return m_readJoints; }

    // One line for every object the last read skipped or could not build.
    const std::vector<std::string>& getReadProblems() const { return m_readProblems; }

    // The spring of a distance, mouse or wheel joint read from a document, as
    // the document gave it (Box2D stores stiffness and damping instead).
    struct SpringRecord
    {
        float frequencyHz;
        float dampingRatio;
    };

private:
    // The reader over a parsed document of either kind (worldjson/json_values.h).
    template <class Value>
    class Reader;
    template <class Value>
    friend class Reader;
    // Fills a Json::Value, or the lighter tree that writeToString renders.
    template <class Value>
    class Writer;
    template <class Value>
    friend class Writer;

    bool recordedSpring(b2Joint* joint, float stiffness, float damping, SpringRecord& spring);
    // Drops the names and records kept for the objects of a world that is
    // about to be deleted.
    void forgetObjectsOf(b2World* world);
    // Builds the world from a parsed document.
    template <class Value>
    b2World* readDocument(const Value& root);
    // Parses a document's text (padded for simdjson) and builds its world;
    // `source` names the file in messages (null: a string).
    b2World* readText(std::string& text, size_t size, const char* source, bool release);
    // JsonCpp's parse of a text and its world, or its messages; the text
    // in releaseAfterParse (if any) is freed once parsed.
    b2World* readWithJsonCpp(const char* text, size_t size, const char* source, std::string* releaseAfterParse);

    bool m_numericFloats;
    std::map<b2Body*, int> m_bodyIndexMap;
    std::map<b2Joint*, int> m_jointIndexMap;
    std::vector<b2Body*> m_readBodies;
    std::vector<b2Joint*> m_readJoints;
    std::map<b2Body*, std::string> m_bodyNames;
    std::map<b2Fixture*, std::string> m_fixtureNames;
    std::map<b2Joint*, std::string> m_jointNames;

    // Springs of the joints read, so that writing them again gives back the
    // document's values bit for bit (used only while the joint's stiffness
    // and damping still follow from them).
    std::map<b2Joint*, SpringRecord> m_jointSprings;
    std::vector<std::string> m_readProblems;
};
