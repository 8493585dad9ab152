// Writing: encodings, keys written or left out, joint order and indices.
#include "tests/worldjson/sample_worlds.h"

#include <cstring>
#include <memory>

namespace {

// These tests build small Box2D worlds, write them through Sorvex and compare the result with the
// exact JSON expected. The flag given to Sorvex picks the form: false writes floats as hex strings
// of their bits, true as numbers. Most checks read the value tree that b2j returns; the comments
// behind body types show only in the text of writeToString. Where a test needs the array position
// of a body or joint, it runs b2j first and then asks the same Sorvex. Numbers are compared by
// JSON type as well as by value, since an integer 0 and a real 0.0 are different output here.
float FloatWithBits(uint32_t bits)
{
    float f;
    // Copying the bytes keeps the bit pattern; a cast would convert the integer's value instead,
    // turning 0x7FC00000 into a number near 2.1 billion.
    memcpy(&f, &bits, sizeof f);
    return f;
}

// One row of the float table: the input, the form to write it in, and the JSON value expected,
// whose type counts too.
struct FloatCase
{
    float value;
    bool numeric;
    Json::Value expected;
};

TEST(WorldJsonWriter, FloatEncodingTable)
{
    // NaNs keep their sign and payload bits in the hex form.
    const float quietNan = FloatWithBits(0x7FC00000u);
    // The sign bit is set, the exponent is all ones and the mantissa is 1, which makes this a NaN;
    // with a mantissa of 0 it would be negative infinity.
    const float negativeNanWithPayload = FloatWithBits(0xFF800001u);
    // Zero and one become integers in both forms, and -0.0 loses its sign. Other values differ by
    // form: 0.5 has the bits 3F000000 in hex and is the real 0.5 as a number. The last row expects
    // double(0.1f), about 0.100000001490116, because the float is widened without rounding back to
    // 0.1.
    const FloatCase cases[] = {
        {0.0f, false, Json::Value(0)},       {-0.0f, false, Json::Value(0)},
        {1.0f, false, Json::Value(1)},       {0.5f, false, Json::Value("3F000000")},
        {-2.0f, false, Json::Value("C0000000")}, {quietNan, false, Json::Value("7FC00000")},
        {negativeNanWithPayload, false, Json::Value("FF800001")},
        {0.0f, true, Json::Value(0)},        {-0.0f, true, Json::Value(0)},
        {1.0f, true, Json::Value(1)},        {0.5f, true, Json::Value(0.5)},
        {0.1f, true, Json::Value(double(0.1f))},
    };
    for (const FloatCase& c : cases) {
        Sorvex sorvex(c.numeric);
        Json::Value value;
        sorvex.floatToJson("f", c.value, value);
        // jsoncpp's == already fails when the types differ, so Value(0) and Value(0.0) are not
        // equal. Checking the type on its own line tells whether the type or the value went wrong.
        EXPECT_EQ(value["f"].type(), c.expected.type()) << c.value << (c.numeric ? " numeric" : " hex");
        EXPECT_EQ(value["f"], c.expected) << c.value << (c.numeric ? " numeric" : " hex");
    }
}

TEST(WorldJsonWriter, HexIsEightUpperCaseDigitsOfTheBits)
{
    EXPECT_EQ(Sorvex::floatToHex(0.5f), "3F000000");
    EXPECT_EQ(Sorvex::floatToHex(-2.0f), "C0000000");
    // -10 is -1.25 times 2 to the 3rd: sign bit 1, exponent 127 + 3 = 130 (0x82) and mantissa 0.25
    // give C1200000.
    EXPECT_EQ(Sorvex::floatToHex(-10.0f), "C1200000");
    // The literal rounds to the smallest positive float, whose bits are just 1, so this needs the
    // seven leading zeros.
    EXPECT_EQ(Sorvex::floatToHex(1.0e-45f), "00000001");
    EXPECT_EQ(Sorvex::floatToHex(0.2f), "3E4CCCCD");
}

TEST(WorldJsonWriter, VectorForms)
{
    Sorvex hex(false), numeric(true);
    Json::Value value;
    // A zero vector collapses to a single integer 0 instead of an object with x and y, so a reader
    // has to accept both shapes.
    hex.vecToJson("zero", b2Vec2(0.0f, 0.0f), value);
    hex.vecToJson("v", b2Vec2(0.0f, 1.0f), value);
    EXPECT_EQ(value["zero"], Json::Value(0));
    EXPECT_EQ(value["v"]["x"], Json::Value(0));
    EXPECT_EQ(value["v"]["y"], Json::Value(1));

    // Array form: hex keeps the integer 0 but writes 1 as hex; numbers are
    // always reals.
    hex.vecToJson("list", b2Vec2(0.0f, 1.0f), value, 0);
    // The last argument is the position in the arrays. After both calls the list is two parallel
    // arrays, x holding 0 and -2, y holding 1 and 0.5, and not an array of points.
    hex.vecToJson("list", b2Vec2(-2.0f, 0.5f), value, 1);
    EXPECT_EQ(value["list"]["x"], ParseJson("[0, \"C0000000\"]"));
    EXPECT_EQ(value["list"]["y"], ParseJson("[\"3F800000\", \"3F000000\"]"));

    Json::Value reals;
    numeric.vecToJson("list", b2Vec2(0.0f, 1.0f), reals, 0);
    // asDouble would also accept an integer, so only the type check proves a real was written. The
    // u suffix matters: a plain 0 could mean either an index or a null key pointer to jsoncpp's
    // overloaded [].
    EXPECT_EQ(reals["list"]["x"][0u].type(), Json::realValue);
    EXPECT_EQ(reals["list"]["y"][0u].type(), Json::realValue);
    EXPECT_EQ(reals["list"]["y"][0u].asDouble(), 1.0);
}

TEST(WorldJsonWriter, EmptyWorldInHexForm)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    Sorvex sorvex(false);
    Json::Value root = sorvex.b2j(&world);
    // Even in hex form the x of 0 stays an integer while -10 becomes a string, so one vector can
    // mix types.
    EXPECT_EQ(root["gravity"], ParseJson("{\"x\": 0, \"y\": \"C1200000\"}"));
    EXPECT_EQ(root["gravity"]["x"].type(), Json::intValue);
    // World flags are written even at their default values, unlike the body flags tested further
    // down.
    EXPECT_EQ(root["allowSleep"], true);
    EXPECT_EQ(root["autoClearForces"], true);
    EXPECT_EQ(root["warmStarting"], true);
    EXPECT_EQ(root["continuousPhysics"], true);
    EXPECT_EQ(root["subStepping"], false);
    // isMember looks without changing anything. Using [] on a non-const value would insert a null
    // member under the missing key, and that would upset the size check below.
    EXPECT_FALSE(root.isMember("body"));
    EXPECT_FALSE(root.isMember("joint"));
    // The six keys are gravity and the five flags checked above, so any further key fails here.
    EXPECT_EQ(root.size(), 6u);
}

TEST(WorldJsonWriter, ZeroGravityIsTheIntegerZero)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    Sorvex sorvex(true);
    // Gravity goes through the same collapse as other zero vectors, in numeric form too.
    EXPECT_EQ(sorvex.b2j(&world)["gravity"], Json::Value(0));
    // A null world gives empty text rather than a document without content.
    EXPECT_EQ(sorvex.writeToString(nullptr), "");
}

TEST(WorldJsonWriter, PolygonVerticesAreRealsWhileCircleCentreKeepsIntegers)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    b2Vec2 points[] = {{0.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    b2PolygonShape triangle;
    // Set computes a convex hull and may store the points in another order than they were given.
    triangle.Set(points, 3);
    body->CreateFixture(&triangle, 0.0f);
    b2CircleShape circle;
    circle.m_radius = 2.0f;
    circle.m_p.Set(0.0f, 1.0f);
    body->CreateFixture(&circle, 0.0f);

    Sorvex sorvex(true);
    // The chain of [] gives a reference into the temporary that b2j returned, so the fixtures are
    // copied into a value that outlives the statement.
    Json::Value fixtures = sorvex.b2j(&world)["body"][0u]["fixture"];
    // Box2D puts a new fixture at the head of the body's list, so the circle, made last, is at
    // index 0 and the triangle at index 1.
    const Json::Value& circleValue = fixtures[0u]["circle"];
    EXPECT_EQ(circleValue["center"]["x"].type(), Json::intValue);
    EXPECT_EQ(circleValue["center"]["y"].type(), Json::intValue);
    EXPECT_EQ(circleValue["center"]["y"].asInt(), 1);
    const Json::Value& vertices = fixtures[1u]["polygon"]["vertices"];
    ASSERT_EQ(vertices["x"].size(), 3u);
    // The corner (0, 1) is searched for instead of expected at a fixed index, as the hull decides
    // the order. It is the vertex whose coordinates would turn into integers if vertices followed
    // the rule for centres.
    bool sawZeroOne = false;
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        EXPECT_EQ(vertices["x"][i].type(), Json::realValue);
        EXPECT_EQ(vertices["y"][i].type(), Json::realValue);
        sawZeroOne |= vertices["x"][i].asDouble() == 0.0 && vertices["y"][i].asDouble() == 1.0;
    }
    EXPECT_TRUE(sawZeroOne);
}

TEST(WorldJsonWriter, StaticBodyAtRestWritesZerosAndItsTypeComment)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    world.CreateBody(&def);
    Sorvex sorvex(false);
    Json::Value body = sorvex.b2j(&world)["body"][0u];
    // These keys are written although their values are zero; the keys in the next loop are left
    // out altogether when there is nothing to say.
    for (const char* key : {"position", "angle", "linearVelocity", "angularVelocity", "type"}) {
        EXPECT_EQ(body[key], Json::Value(0)) << key;
        EXPECT_EQ(body[key].type(), Json::intValue) << key;
    }
    for (const char* key : {"massData-mass", "massData-center", "massData-I", "fixture", "name", "awake"})
        EXPECT_FALSE(body.isMember(key)) << key;
    // The comment exists only in the text form. The pattern has no comma after the 0 because
    // jsoncpp writes members sorted by key, which puts type last in this body.
    EXPECT_NE(sorvex.writeToString(&world).find("\"type\" : 0 //static\n"), std::string::npos);
}

TEST(WorldJsonWriter, TypeCommentsFollowTheBodyType)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    // The bodies are searched for in the whole text, so the order in which they are written does
    // not matter. The numbers 0, 1 and 2 are Box2D's own enum values.
    for (b2BodyType type : {b2_staticBody, b2_kinematicBody, b2_dynamicBody}) {
        b2BodyDef def;
        def.type = type;
        world.CreateBody(&def);
    }
    Sorvex sorvex(true);
    std::string text = sorvex.writeToString(&world);
    EXPECT_NE(text.find("\"type\" : 0 //static"), std::string::npos);
    EXPECT_NE(text.find("\"type\" : 1 //kinematic"), std::string::npos);
    EXPECT_NE(text.find("\"type\" : 2 //dynamic"), std::string::npos);
}

TEST(WorldJsonWriter, DefaultFixtureWritesFrictionDensityAndShapeOnly)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    body->CreateFixture(&box, 1.0f);
    Sorvex sorvex(false);
    Json::Value fixture = sorvex.b2j(&world)["body"][0u]["fixture"][0u];
    // getMemberNames returns the keys in sorted order, so this comparison also proves that no
    // other fixture property was written.
    EXPECT_EQ(fixture.getMemberNames(), (std::vector<std::string>{"density", "friction", "polygon"}));
    EXPECT_EQ(fixture["density"], Json::Value(1));
    // 3E4CCCCD is 0.2f, Box2D's default friction; the density of 1 above stays an integer even in
    // hex form.
    EXPECT_EQ(fixture["friction"], Json::Value("3E4CCCCD"));
}

// One body property: its key, a call that moves it off its default, and the JSON value that must
// then appear.
struct BodyFlagCase
{
    const char* key;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(b2Body*);
    Json::Value expected;
};

TEST(WorldJsonWriter, BodyFlagsAreWrittenOnlyAwayFromTheirDefaults)
{
    const BodyFlagCase cases[] = {
        {"bullet", [](b2Body* b) { b->SetBullet(true); }, Json::Value(true)},
        {"allowSleep", [](b2Body* b) { b->SetSleepingAllowed(false); }, Json::Value(false)},
        {"active", [](b2Body* b) { compat::SetActive(b, false); }, Json::Value(false)},
        {"fixedRotation", [](b2Body* b) { b->SetFixedRotation(true); }, Json::Value(true)},
        {"linearDamping", [](b2Body* b) { b->SetLinearDamping(0.5f); }, Json::Value(0.5)},
        {"angularDamping", [](b2Body* b) { b->SetAngularDamping(0.5f); }, Json::Value(0.5)},
        {"gravityScale", [](b2Body* b) { b->SetGravityScale(0.5f); }, Json::Value(0.5)},
    };
    for (const BodyFlagCase& c : cases) {
        // A fresh world for each case keeps one case's setting from showing up in the next.
        b2World world(b2Vec2(0.0f, -10.0f));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.awake = false;
        // Both bodies come from the same definition and differ only through the set call, so the
        // plain one shows that the key is missing at the default.
        b2Body* plain = world.CreateBody(&def);
        b2Body* changed = world.CreateBody(&def);
        c.set(changed);
        Sorvex sorvex(true);
        Json::Value root = sorvex.b2j(&world);
        // Indices are asked for after b2j and not assumed from the order of creation, since
        // Box2D's body list runs from newest to oldest.
        EXPECT_EQ(root["body"][sorvex.lookupBodyIndex(changed)][c.key], c.expected) << c.key;
        EXPECT_FALSE(root["body"][sorvex.lookupBodyIndex(plain)].isMember(c.key)) << c.key;
    }
}

TEST(WorldJsonWriter, GearJointsComeLastAndReferToTheJointsTheyCouple)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    def.type = b2_dynamicBody;
    b2Body* a = world.CreateBody(&def);
    def.position.Set(3.0f, 0.0f);
    b2Body* b = world.CreateBody(&def);
    b2RevoluteJointDef revolute;
    // The ground has to be the first body of both revolute joints: Box2D takes the bodies a gear
    // turns from the second body of each joint it couples.
    revolute.Initialize(ground, a, a->GetPosition());
    b2Joint* first = world.CreateJoint(&revolute);
    revolute.Initialize(ground, b, b->GetPosition());
    b2Joint* second = world.CreateJoint(&revolute);
    b2GearJointDef gearDef;
    gearDef.bodyA = a;
    gearDef.bodyB = b;
    gearDef.joint1 = first;
    gearDef.joint2 = second;
    gearDef.ratio = 2.0f;
    b2Joint* gear = world.CreateJoint(&gearDef);
    // A later joint puts the gear in the middle of the world's joint list.
    b2WeldJointDef weld;
    weld.Initialize(a, b, a->GetPosition());
    world.CreateJoint(&weld);

    Sorvex sorvex(false);
    Json::Value joints = sorvex.b2j(&world)["joint"];
    ASSERT_EQ(joints.size(), 4u);
    // The world's list runs weld, gear, second, first, so plain list order would give the gear
    // index 1. Index 3 shows it was moved behind the other three, and so behind the joints it
    // refers to.
    EXPECT_EQ(sorvex.lookupJointIndex(gear), 3);
    const Json::Value& gearValue = joints[3u];
    EXPECT_EQ(gearValue["type"], "gear");
    EXPECT_EQ(gearValue["joint1"].asInt(), sorvex.lookupJointIndex(first));
    EXPECT_EQ(gearValue["joint2"].asInt(), sorvex.lookupJointIndex(second));
    EXPECT_EQ(joints[Json::ArrayIndex(sorvex.lookupJointIndex(first))]["type"], "revolute");
    // The ratio is a real number although this Sorvex writes hex, and it is not shortened to an
    // integer.
    EXPECT_EQ(gearValue["ratio"].type(), Json::realValue);
    EXPECT_EQ(gearValue["ratio"].asDouble(), 2.0);
    for (Json::ArrayIndex i = 0; i < 3; ++i)
        EXPECT_NE(joints[i]["type"], "gear");
}

TEST(WorldJsonWriter, NamesAreWrittenUnlessEmpty)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    b2Body* one = world.CreateBody(&def);
    b2Body* two = world.CreateBody(&def);
    b2Body* unnamed = world.CreateBody(&def);
    Sorvex sorvex(true);
    sorvex.setBodyName(one, "a");
    sorvex.setBodyName(two, "a");
    sorvex.setBodyName(unnamed, "gone");
    // Setting an empty name takes the earlier one away, so neither the JSON nor getBodyName shows
    // it any more.
    sorvex.setBodyName(unnamed, "");
    Json::Value root = sorvex.b2j(&world);
    EXPECT_EQ(root["body"][sorvex.lookupBodyIndex(one)]["name"], "a");
    EXPECT_EQ(root["body"][sorvex.lookupBodyIndex(two)]["name"], "a");
    EXPECT_FALSE(root["body"][sorvex.lookupBodyIndex(unnamed)].isMember("name"));
    EXPECT_EQ(sorvex.getBodyName(unnamed), "");
    // Null gives 0, which is also the index of the first body, so a result of 0 does not prove
    // that a body was found.
    EXPECT_EQ(sorvex.lookupBodyIndex(nullptr), 0);
}

TEST(WorldJsonWriter, GhostVerticesOfShapesMadeThroughBox2D)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    b2EdgeShape twoSided;
    twoSided.SetTwoSided(b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f));
    b2Fixture* plainEdge = body->CreateFixture(&twoSided, 0.0f);
    b2EdgeShape oneSided;
    // The first and last points are the ghosts; the edge itself runs from (0, 0) to (1, 0).
    oneSided.SetOneSided(b2Vec2(-1.0f, 0.5f), b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f), b2Vec2(2.0f, 0.5f));
    b2Fixture* ghostEdge = body->CreateFixture(&oneSided, 0.0f);
    b2Vec2 points[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 1.0f}};
    b2Vec2 prev(-1.0f, 1.0f);
    b2ChainShape chain;
    // Only the previous ghost is given; the null leaves the next one unset, and the checks below
    // expect it to be left out.
    compat::CreateChain(chain, points, 3, &prev, nullptr);
    b2Fixture* chainFixture = body->CreateFixture(&chain, 0.0f);
    b2ChainShape loop;
    compat::CreateLoop(loop, points, 3);
    b2Fixture* loopFixture = body->CreateFixture(&loop, 0.0f);

    Sorvex sorvex(true);
    Json::Value edge = sorvex.b2j(plainEdge)["edge"];
    EXPECT_EQ(edge.getMemberNames(), (std::vector<std::string>{"vertex1", "vertex2"}));
    edge = sorvex.b2j(ghostEdge)["edge"];
    EXPECT_EQ(edge["hasVertex0"], true);
    EXPECT_EQ(edge["hasVertex3"], true);
    EXPECT_EQ(edge["vertex0"], ParseJson("{\"x\": -1.0, \"y\": 0.5}"));
    EXPECT_EQ(edge["vertex3"], ParseJson("{\"x\": 2.0, \"y\": 0.5}"));

    Json::Value chainValue = sorvex.b2j(chainFixture)["chain"];
    EXPECT_EQ(chainValue["vertices"]["x"].size(), 3u);
    EXPECT_EQ(chainValue["hasPrevVertex"], true);
    EXPECT_EQ(chainValue["prevVertex"], ParseJson("{\"x\": -1.0, \"y\": 1}"));
    EXPECT_FALSE(chainValue.isMember("hasNextVertex")) << "an extrapolated ghost is no ghost";
    EXPECT_FALSE(chainValue.isMember("nextVertex"));

    // A loop is stored closed (first vertex repeated) with both ghosts.
    Json::Value loopValue = sorvex.b2j(loopFixture)["chain"];
    EXPECT_EQ(loopValue["vertices"]["x"].size(), 4u);
    EXPECT_EQ(loopValue["hasPrevVertex"], true);
    EXPECT_EQ(loopValue["hasNextVertex"], true);
    // The stored vertices are (0,0), (1,0), (2,1), (0,0). The ghost before the start is the last
    // distinct vertex (2,1), and the one after the end is the second vertex (1,0). Whole numbers
    // other than 0 and 1 stay reals, hence 2.0 beside 1.
    EXPECT_EQ(loopValue["prevVertex"], ParseJson("{\"x\": 2.0, \"y\": 1}"));
    EXPECT_EQ(loopValue["nextVertex"], ParseJson("{\"x\": 1, \"y\": 0}"));
}

TEST(WorldJsonWriter, DistanceJointsAsRopeRigidOrSoft)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    def.type = b2_dynamicBody;
    // The bob hangs 3 below the ground body at the origin, which is where the expected length of 3
    // comes from.
    def.position.Set(0.0f, -3.0f);
    b2Body* bob = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    bob->CreateFixture(&circle, 2.0f);

    b2RopeJointDef ropeDef;
    ropeDef.bodyA = ground;
    ropeDef.bodyB = bob;
    ropeDef.localAnchorA.SetZero();
    ropeDef.localAnchorB.SetZero();
    ropeDef.maxLength = 4.0f;
    b2Joint* rope = compat::CreateRopeJoint(&world, ropeDef);
    b2DistanceJointDef distance;
    distance.Initialize(ground, bob, ground->GetPosition(), bob->GetPosition());
    compat::SetSpring(distance, 0.0f, 0.0f);
    b2Joint* rigid = world.CreateJoint(&distance);
    // CreateJoint copies what it needs from the definition, so changing it here leaves the rigid
    // joint as it was.
    compat::SetSpring(distance, 3.0f, 0.25f);
    b2Joint* soft = world.CreateJoint(&distance);

    Sorvex sorvex(true);
    Json::Value value = sorvex.b2j(rope);
    // A rope is told by its type and maxLength and has no length key, whereas a rigid distance
    // joint still writes both spring values as 0.
    EXPECT_EQ(value["type"], "rope");
    EXPECT_EQ(value["maxLength"].asFloat(), 4.0f);
    EXPECT_FALSE(value.isMember("length"));
    value = sorvex.b2j(rigid);
    EXPECT_EQ(value["type"], "distance");
    EXPECT_EQ(value["length"].asFloat(), 3.0f);
    EXPECT_EQ(value["frequency"], Json::Value(0));
    EXPECT_EQ(value["dampingRatio"], Json::Value(0));
    value = sorvex.b2j(soft);
    EXPECT_EQ(value["type"], "distance");
    // A small tolerance allows for rounding between the spring values as set and as read back.
    EXPECT_NEAR(value["frequency"].asDouble(), 3.0, 1e-5);
    EXPECT_NEAR(value["dampingRatio"].asDouble(), 0.25, 1e-5);
}

TEST(WorldJsonWriter, JointOfAnUnknownKindKeepsItsPlaceAndIsReported)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2MotorJointDef motor;
    motor.Initialize(ground, body);
    motor.collideConnected = true;
    world.CreateJoint(&motor);
    Sorvex sorvex(true);
    Json::Value root;
    // The report goes to standard output, so the write has to happen inside the capture; root is
    // caught by reference to keep the result.
    std::string output = CaptureStdout([&] { root = sorvex.b2j(&world); });
    // 11 is the value of e_motorJoint in Box2D's joint enum.
    EXPECT_EQ(output, "Unknown joint type not stored in snapshot : 11\n");
    // The joint still takes up an array entry, without a type key. Dropping it would shift the
    // index of any joint after it, and gears refer to joints by index.
    ASSERT_EQ(root["joint"].size(), 1u);
    EXPECT_EQ(root["joint"][0u].getMemberNames(),
              (std::vector<std::string>{"bodyA", "bodyB", "collideConnected"}));
    EXPECT_EQ(root["joint"][0u]["bodyA"].asInt(), sorvex.lookupBodyIndex(ground));
}

TEST(WorldJsonWriter, EveryKindWorldWritesEveryShapeAndJointKind)
{
    Sorvex sorvex(false);
    std::unique_ptr<b2World> world(BuildEveryKindWorld(sorvex));
    Json::Value root = sorvex.b2j(world.get());
    std::set<std::string> shapes, joints;
    // A body without fixtures needs no special case: [] on a const value gives null for a missing
    // key, and looping over null does nothing.
    for (const Json::Value& body : root["body"])
        for (const Json::Value& fixture : body["fixture"])
            for (const std::string& key : fixture.getMemberNames())
                if (key == "circle" || key == "edge" || key == "chain" || key == "polygon")
                    shapes.insert(key);
    for (const Json::Value& joint : root["joint"])
        joints.insert(joint["type"].asString());
    // Sets ignore order and repeats, so this demands each kind at least once and no unexpected
    // one. A joint without a type would add an empty string to the joints and fail.
    EXPECT_EQ(shapes, (std::set<std::string>{"chain", "circle", "edge", "polygon"}));
    EXPECT_EQ(joints, (std::set<std::string>{"distance", "friction", "gear", "mouse", "prismatic", "pulley",
                                             "revolute", "rope", "weld", "wheel"}));
}

} // namespace
