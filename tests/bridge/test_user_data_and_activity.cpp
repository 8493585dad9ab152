// Pointer user data and active/inactive bodies on top of 2.4.1's
// uintptr_t user data and enabled bodies.
#include "bridge_world.h"

#include <gtest/gtest.h>

using namespace bridge_test;

// The library stores an integer that starts at 0, and the bridge must hand it back as a null
// pointer for bodies, fixtures and joints alike.
TEST(UserData, IsNullUntilSet)
{
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 2.0f));
    b2RevoluteJointDef hinge;
    hinge.Initialize(ground, box, b2Vec2(0.0f, 2.0f));
    b2Joint* joint = world->CreateJoint(&hinge);

    EXPECT_EQ(compat::GetUserData(box), nullptr);
    EXPECT_EQ(compat::GetUserData(box->GetFixtureList()), nullptr);
    EXPECT_EQ(compat::GetUserData(joint), nullptr);
}

TEST(UserData, PointersSetOnDefinitionsComeBackFromTheObjects)
{
    auto world = MakeWorld();
    // Three separate variables, so a mix-up between the objects would show. Only their addresses
    // are compared; the library neither reads nor owns what they point to.
    int bodyTag = 1, fixtureTag = 2, jointTag = 3;

    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    // Must precede CreateBody, which takes the user data over from the definition. The same order
    // holds for the fixture and the joint below.
    compat::SetUserData(bodyDef, &bodyTag);
    b2Body* body = world->CreateBody(&bodyDef);

    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef fixtureDef;
    // The definition only borrows the shape, and CreateFixture clones it, so a local circle is
    // enough.
    fixtureDef.shape = &circle;
    compat::SetUserData(fixtureDef, &fixtureTag);
    b2Fixture* fixture = body->CreateFixture(&fixtureDef);

    b2RevoluteJointDef hinge;
    hinge.Initialize(StaticBody(*world), body, b2Vec2(0.0f, 0.0f));
    compat::SetUserData(hinge, &jointTag);
    b2Joint* joint = world->CreateJoint(&hinge);

    // Read through const pointers, as contact callbacks do.
    const b2Body* constBody = body;
    // The const overloads must return the same addresses as the tags that were set.
    const b2Fixture* constFixture = fixture;
    const b2Joint* constJoint = joint;
    EXPECT_EQ(compat::GetUserData(constBody), &bodyTag);
    EXPECT_EQ(compat::GetUserData(constFixture), &fixtureTag);
    EXPECT_EQ(compat::GetUserData(constJoint), &jointTag);
}

TEST(UserData, SettersReplaceAndClear)
{
    auto world = MakeWorld();
    b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 0.0f));
    b2Fixture* fixture = box->GetFixtureList();
    b2RevoluteJointDef hinge;
    hinge.Initialize(StaticBody(*world), box, b2Vec2(0.0f, 0.0f));
    b2Joint* joint = world->CreateJoint(&hinge);
    float hardness = 0.5f;
    // A pointer to const, so the setter has to accept one. The check below compares the address,
    // not the text.
    const char* name = "arrow";

    compat::SetUserData(box, &hardness);
    compat::SetUserData(fixture, name);
    compat::SetUserData(joint, &hardness);
    EXPECT_EQ(compat::GetUserData(box), &hardness);
    EXPECT_EQ(compat::GetUserData(fixture), name);
    EXPECT_EQ(compat::GetUserData(joint), &hardness);
    // The library's own field holds the same pointer.
    EXPECT_EQ(box->GetUserData().pointer, reinterpret_cast<uintptr_t>(&hardness));

    // Null has to be stored as 0, the state in which the objects started.
    compat::SetUserData(box, nullptr);
    compat::SetUserData(fixture, nullptr);
    compat::SetUserData(joint, nullptr);
    EXPECT_EQ(compat::GetUserData(box), nullptr);
    EXPECT_EQ(compat::GetUserData(fixture), nullptr);
    EXPECT_EQ(compat::GetUserData(joint), nullptr);
}

TEST(ActiveBodies, AnInactiveBodyNeitherMovesNorCollides)
{
    auto world = MakeWorld();
    StaticBox(*world, b2Vec2(0.0f, 0.0f), 5.0f, 0.5f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 5.0f);
    // Set on the definition, so the body is out of the simulation from its first step.
    compat::SetActive(def, false);
    b2Body* sleeper = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    sleeper->CreateFixture(&box, 1.0f);
    // Falls along the same x as the box. From 10 down to 1 takes sqrt(2 * 9 / 10) = 1.34 s, so it
    // is at rest within the 2 s. It ends at 1.0: shelf top 0.5 plus its radius.
    b2Body* faller = DynamicBall(*world, b2Vec2(0.0f, 10.0f));

    Step(*world, 2.0f);
    EXPECT_FALSE(compat::IsActive(sleeper));
    // Exact, because the position is never integrated while the body is inactive.
    EXPECT_FLOAT_EQ(sleeper->GetPosition().y, 5.0f) << "an inactive body ignores gravity";
    EXPECT_NEAR(faller->GetPosition().y, 1.0f, 0.05f) << "the ball falls through the inactive box onto the shelf";

    // The box now drops 3 m, from a bottom edge at 4.5 to the ball's top at 1.5, and its centre
    // comes to rest at 2.0.
    compat::SetActive(sleeper, true);
    Step(*world, 2.0f);
    EXPECT_TRUE(compat::IsActive(sleeper));
    EXPECT_NEAR(sleeper->GetPosition().y, 2.0f, 0.05f) << "once active it falls onto the ball";
}

TEST(ActiveBodies, AJointIsActiveOnlyWhileBothBodiesAre)
{
    auto world = MakeWorld();
    b2Body* ground = StaticBody(*world);
    b2Body* box = DynamicBox(*world, b2Vec2(0.0f, 2.0f));
    b2RevoluteJointDef hinge;
    hinge.Initialize(ground, box, b2Vec2(0.0f, 2.0f));
    b2Joint* joint = world->CreateJoint(&hinge);

    EXPECT_TRUE(compat::IsActive(joint));
    compat::SetActive(box, false);
    EXPECT_FALSE(compat::IsActive(joint));
    // The box is switched back on first, so the last check depends on the ground alone. A static
    // body counts as much as a dynamic one.
    compat::SetActive(box, true);
    compat::SetActive(ground, false);
    EXPECT_FALSE(compat::IsActive(joint));
}
