// JSON null where a float, a vector (or one of its components) or a vertex
// list (or one of its elements) belongs reads as if the member were missing;
// for flags, integers and names it stays a value of the wrong type.
#include "tests/worldjson/sample_worlds.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

// The same value with every null member of an object removed, and every null
// element of a vertex list's "x" and "y" arrays replaced by 0: what the
// reader must take a null for. Nulls elsewhere in arrays (the body, fixture
// and joint arrays, where a null ends the array) are kept.
Json::Value WithoutNulls(const Json::Value& value, bool vertexList = false)
{
    if (value.isObject()) {
        Json::Value result(Json::objectValue);
        for (const std::string& key : value.getMemberNames()) {
            if (!value[key].isNull())
                result[key] = WithoutNulls(value[key], key == "x" || key == "y");
        }
        return result;
    }
    if (value.isArray()) {
        Json::Value result(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            result.append(vertexList && value[i].isNull() ? Json::Value(0) : WithoutNulls(value[i]));
        return result;
    }
    return value;
}

struct Read
{
    std::string output;
    std::vector<std::string> problems;
    std::string written; // the world read, written again in the hex form
};

Read ReadAndWrite(const std::string& document)
{
    ReadResult read = ReadCapturing(document);
    WorldPtr world(read.world);
    Read result{read.output, read.problems, std::string()};
    if (world)
        result.written = Sorvex(false).writeToString(world.get());
    return result;
}

// Each document holds nulls; reading it must give what the document without
// them gives, and that must differ from Box2D's or the reader's zero where
// the default is not zero (gravityScale 1, the library's friction).
const char* const k_documents[] = {
    R"({"gravity": null, "autoClearForces": true})",
    R"({"gravity": {"x": null, "y": -10}, "autoClearForces": true})",
    R"({"autoClearForces": true, "body": [{"type": 2, "awake": true, "position": null, "angle": null,
        "linearVelocity": null, "angularVelocity": null, "linearDamping": null, "angularDamping": null,
        "gravityScale": null, "massData-mass": null, "massData-center": null, "massData-I": null}]})",
    R"({"autoClearForces": true, "body": [{"type": 2, "awake": true, "position": {"x": null, "y": 2},
        "linearVelocity": {"x": 3, "y": null}, "angularVelocity": 1, "massData-mass": 2,
        "massData-center": {"x": null, "y": 0.5}, "massData-I": 3}]})",
    R"({"autoClearForces": true, "body": [{"type": 2, "fixture": [
        {"restitution": null, "friction": null, "density": null, "circle": {"radius": 0.5, "center": null}},
        {"density": 1, "circle": {"radius": null, "center": {"x": 1, "y": null}}},
        {"density": 1, "polygon": {"vertices": {"x": [null, 1, 1, null], "y": [null, null, 1, 1]}}},
        {"edge": {"vertex1": null, "vertex2": {"x": 1, "y": null}, "hasVertex0": true, "vertex0": null,
            "hasVertex3": true, "vertex3": {"x": null, "y": 1}}},
        {"chain": {"vertices": {"x": [0, 1, 2], "y": [null, 1, null]}, "hasPrevVertex": true,
            "prevVertex": null, "hasNextVertex": true, "nextVertex": {"x": 3, "y": null}}},
        {"loop": {"vertices": {"x": [null, 1, 1], "y": [0, null, 1]}}}]}]})",
    // A vertex list that is null, or whose "x" is, is missing: the fixture
    // is skipped as one without vertices.
    R"({"autoClearForces": true, "body": [{"type": 2, "fixture": [
        {"density": 1, "polygon": {"vertices": null}},
        {"density": 1, "chain": {"vertices": {"x": null, "y": [0, 1]}}},
        {"density": 1, "circle": {"radius": 1}}]}]})",
    R"({"autoClearForces": true, "body": [{"type": 0}, {"type": 2, "awake": true,
        "fixture": [{"density": 1, "circle": {"radius": 0.5}}]}], "joint": [
        {"type": "revolute", "bodyA": 0, "bodyB": 1, "anchorA": null, "anchorB": {"x": null, "y": 1},
            "refAngle": null, "enableLimit": true, "lowerLimit": null, "upperLimit": 1, "motorSpeed": null,
            "maxMotorTorque": null},
        {"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": null, "y": 1}, "lowerLimit": null,
            "upperLimit": null, "maxMotorForce": null},
        {"type": "distance", "bodyA": 0, "bodyB": 1, "anchorA": {"x": 1, "y": 0}, "length": null,
            "frequency": null, "dampingRatio": null},
        {"type": "distance", "bodyA": 0, "bodyB": 1, "length": 2, "frequency": 4, "dampingRatio": null},
        {"type": "pulley", "bodyA": 0, "bodyB": 1, "groundAnchorA": null, "groundAnchorB": {"x": 1, "y": null},
            "lengthA": 1, "lengthB": null, "ratio": 1},
        {"type": "pulley", "bodyA": 0, "bodyB": 1, "lengthA": 1, "lengthB": 1, "ratio": null},
        {"type": "mouse", "bodyA": 0, "bodyB": 1, "target": null, "anchorB": {"x": null, "y": 0},
            "maxForce": null, "frequency": 5, "dampingRatio": null},
        {"type": "wheel", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 1, "y": null}, "springFrequency": null,
            "springDampingRatio": null, "motorSpeed": null},
        {"type": "friction", "bodyA": 0, "bodyB": 1, "maxForce": null, "maxTorque": 2},
        {"type": "rope", "bodyA": 0, "bodyB": 1, "maxLength": null},
        {"type": "gear", "bodyA": 0, "bodyB": 1, "joint1": 0, "joint2": 1, "ratio": null}]})",
};

TEST(WorldJsonNullMembers, NullReadsAsTheMissingMember)
{
    for (const char* document : k_documents) {
        SCOPED_TRACE(document);
        std::string missing = Json::FastWriter().write(WithoutNulls(ParseJson(document)));
        ASSERT_EQ(missing.find("null"), std::string::npos) << missing;
        Read withNulls = ReadAndWrite(document);
        Read withoutNulls = ReadAndWrite(missing);
        ASSERT_FALSE(withoutNulls.written.empty());
        EXPECT_EQ(withNulls.output, withoutNulls.output);
        EXPECT_EQ(withNulls.problems, withoutNulls.problems);
        EXPECT_EQ(withNulls.written, withoutNulls.written);
    }
}

// The defaults a null stands for, seen on the objects themselves.
TEST(WorldJsonNullMembers, NullTakesTheDefaultOfItsKey)
{
    ReadResult read = ReadCapturing(k_documents[2]);
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    EXPECT_TRUE(read.problems.empty()) << read.output;
    ASSERT_EQ(read.bodies.size(), 1u);
    b2Body* body = read.bodies[0];
    EXPECT_EQ(body->GetGravityScale(), 1.0f);
    EXPECT_EQ(body->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(body->GetMass(), 1.0f);

    read = ReadCapturing(k_documents[4]);
    WorldPtr shapes(read.world);
    ASSERT_TRUE(shapes);
    EXPECT_TRUE(read.problems.empty()) << read.output;
    std::vector<b2Fixture*> fixtures = Fixtures(read.bodies[0]);
    ASSERT_EQ(fixtures.size(), 6u);
    // Box2D lists the newest fixture first.
    EXPECT_EQ(fixtures[5]->GetFriction(), 0.0f);
    EXPECT_EQ(fixtures[5]->GetDensity(), 0.0f);
    const b2PolygonShape* square = static_cast<const b2PolygonShape*>(fixtures[3]->GetShape());
    ASSERT_EQ(square->m_count, 4);
    EXPECT_EQ(square->m_centroid, b2Vec2(0.5f, 0.5f));

    read = ReadCapturing(k_documents[5]);
    WorldPtr none(read.world);
    ASSERT_TRUE(none);
    EXPECT_EQ(read.problems.size(), 2u) << read.output;
    EXPECT_EQ(Fixtures(read.bodies[0]).size(), 1u);
}

// The number form writes a NaN as null, which reads as the missing value;
// the hex form keeps the NaN's bits, which the reader refuses.
TEST(WorldJsonNullMembers, NaNWrittenAsNullReadsAsMissing)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(1.0f, 2.0f);
    b2Body* body = world.CreateBody(&def);
    body->SetTransform(b2Vec2(std::nanf(""), 2.0f), 0.0f);
    for (bool numeric : {true, false}) {
        SCOPED_TRACE(numeric ? "numbers" : "hex");
        Sorvex writer(numeric);
        std::string document = writer.writeToString(&world);
        ASSERT_NE(document.find(numeric ? "\"x\" : null" : "\"x\" : \"7FC00000\""), std::string::npos) << document;
        ReadResult read = ReadCapturing(document);
        WorldPtr copy(read.world);
        ASSERT_TRUE(copy);
        if (numeric) {
            EXPECT_TRUE(read.problems.empty()) << read.output;
            ASSERT_EQ(copy->GetBodyCount(), 1);
            EXPECT_EQ(copy->GetBodyList()->GetPosition(), b2Vec2(0.0f, 2.0f));
        } else {
            ASSERT_EQ(read.problems.size(), 1u);
            EXPECT_EQ(read.problems[0], R"(Skipped body 0: "position" is nan; it must be finite)");
            EXPECT_EQ(copy->GetBodyCount(), 0);
        }
    }
}

// A vertex list element the array does not hold (a gap in an array built in
// code) is missing too: 0.
TEST(WorldJsonNullMembers, GapInAVertexListReadsAsZero)
{
    Json::Value root;
    root["autoClearForces"] = true;
    root["body"][0]["type"] = 2;
    Json::Value& vertices = root["body"][0]["fixture"][0]["polygon"]["vertices"];
    vertices["x"][0] = 2;
    vertices["x"][2] = 2;
    vertices["y"][0] = 0;
    vertices["y"][1] = 2;
    vertices["y"][2] = 2;
    ASSERT_EQ(vertices["x"].size(), 3u);
    Sorvex reader(true);
    WorldPtr world;
    CaptureStdout([&] { world.reset(reader.j2b2World(root)); });
    ASSERT_TRUE(world);
    EXPECT_TRUE(reader.getReadProblems().empty());
    std::vector<b2Fixture*> fixtures = Fixtures(reader.readBodies()[0]);
    ASSERT_EQ(fixtures.size(), 1u);
    const b2PolygonShape* triangle = static_cast<const b2PolygonShape*>(fixtures[0]->GetShape());
    ASSERT_EQ(triangle->m_count, 3);
    bool hasCorner = false;
    for (int i = 0; i < triangle->m_count; ++i)
        hasCorner = hasCorner || triangle->m_vertices[i] == b2Vec2(0.0f, 2.0f);
    EXPECT_TRUE(hasCorner);
}

} // namespace
