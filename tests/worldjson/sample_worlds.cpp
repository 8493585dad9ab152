/*
 * Builds one world covering the body types, shapes and joints of the format, and supplies helpers
 * that read a document, list a world's objects and expose a float's bits. Bodies and fixtures come
 * before joints, because the joint definitions take body positions and a mass, and the gear joint
 * needs two finished joints. Reading follows one path: the overload without a reader makes its own
 * and calls the other, which captures the printed text and then collects the reader's bodies,
 * joints and problems. Worlds leave here as raw pointers, so the caller must delete them.
 */
#include "tests/worldjson/sample_worlds.h"

#include <cstring>

namespace {

b2Body* AddBody(b2World* world, b2BodyType type, b2Vec2 position, float angle = 0.0f)
{
    b2BodyDef def;
    def.type = type;
    def.position = position;
    def.angle = angle;
    return world->CreateBody(&def);
}

b2Fixture* AddBox(b2Body* body, float hx, float hy, float density, b2Vec2 center = b2Vec2(0.0f, 0.0f))
{
    // CreateFixture clones the shape, so this local may go out of scope. The fixture gets Box2D's
    // default friction and restitution; callers that want others set them on the returned fixture.
    b2PolygonShape box;
    box.SetAsBox(hx, hy, center, 0.0f);
    return body->CreateFixture(&box, density);
}

b2Fixture* AddCircle(b2Body* body, float radius, float density, b2Vec2 center = b2Vec2(0.0f, 0.0f))
{
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = center;
    return body->CreateFixture(&circle, density);
}

} // namespace

b2World* BuildEveryKindWorld(Sorvex& names)
{
    b2World* world = new b2World(b2Vec2(0.5f, -9.75f));
    world->SetSubStepping(true);
    world->SetWarmStarting(false);

    // Static ground: every non-solid shape kind.
    b2Body* ground = AddBody(world, b2_staticBody, b2Vec2(0.0f, 0.0f));
    names.setBodyName(ground, "ground");
    b2EdgeShape floor;
    floor.SetTwoSided(b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
    names.setFixtureName(ground->CreateFixture(&floor, 0.0f), "floor");
    b2EdgeShape ghosted;
    // The solid edge is the middle pair, x = -20 to -10. The outer points, x = -30 and x = 0, are
    // ghosts that only shape collisions at its ends.
    ghosted.SetOneSided(b2Vec2(-30.0f, 5.0f), b2Vec2(-20.0f, 5.0f), b2Vec2(-10.0f, 5.25f), b2Vec2(0.0f, 5.0f));
    ground->CreateFixture(&ghosted, 0.0f);
    b2Vec2 path[] = {{30.0f, 2.0f}, {25.0f, 1.0f}, {20.0f, 1.5f}, {15.0f, 1.0f}};
    b2ChainShape chain;
    b2Vec2 prev(35.0f, 4.0f);
    // One ghost only: a point before the first vertex and null for the one after the last, so the
    // two ends of this chain differ.
    compat::CreateChain(chain, path, 4, &prev, nullptr);
    b2FixtureDef chainDef;
    chainDef.shape = &chain;
    chainDef.friction = 0.7f;
    chainDef.restitution = 0.125f;
    ground->CreateFixture(&chainDef);
    // Listed clockwise: up the left side, across the top, down the right.
    b2Vec2 square[] = {{-5.0f, 20.0f}, {-5.0f, 30.0f}, {5.0f, 30.0f}, {5.0f, 20.0f}};
    b2ChainShape loop;
    compat::CreateLoop(loop, square, 4);
    ground->CreateFixture(&loop, 0.0f);

    // Kinematic mover with a sensor circle and filter data.
    b2Body* mover = AddBody(world, b2_kinematicBody, b2Vec2(-12.0f, 8.0f), 0.25f);
    mover->SetLinearVelocity(b2Vec2(1.5f, 0.0f));
    mover->SetAngularVelocity(-0.5f);
    b2CircleShape sensorShape;
    sensorShape.m_radius = 1.25f;
    sensorShape.m_p.Set(0.0f, 1.0f);
    b2FixtureDef sensorDef;
    sensorDef.shape = &sensorShape;
    sensorDef.isSensor = true;
    sensorDef.filter.categoryBits = 0x0004;
    sensorDef.filter.maskBits = 0x00F0;
    sensorDef.filter.groupIndex = -3;
    names.setFixtureName(mover->CreateFixture(&sensorDef), "trigger");

    // Dynamic bodies with non-default flags and materials.
    b2Body* box = AddBody(world, b2_dynamicBody, b2Vec2(-2.0f, 3.0f), 0.1f);
    names.setBodyName(box, "box");
    box->SetLinearDamping(0.25f);
    box->SetAngularDamping(0.5f);
    box->SetGravityScale(0.75f);
    box->SetBullet(true);
    b2Fixture* boxFixture = AddBox(box, 0.5f, 0.75f, 2.5f, b2Vec2(0.25f, 0.0f));
    // Set on the finished fixture, since AddBox passes only a density.
    boxFixture->SetRestitution(0.3f);
    boxFixture->SetFriction(0.6f);

    b2Body* wheel = AddBody(world, b2_dynamicBody, b2Vec2(2.0f, 3.0f));
    names.setBodyName(wheel, "wheel");
    AddCircle(wheel, 0.4f, 1.0f);

    b2Body* spinner = AddBody(world, b2_dynamicBody, b2Vec2(6.0f, 4.0f));
    // The name "wheel" is given a second time on purpose of coverage: two bodies of this world now
    // answer to it.
    names.setBodyName(spinner, "wheel");
    b2Vec2 triangle[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.3f, 0.9f}};
    b2PolygonShape triangleShape;
    triangleShape.Set(triangle, 3);
    names.setFixtureName(spinner->CreateFixture(&triangleShape, 3.0f), "blade");
    AddCircle(spinner, 0.2f, 0.5f, b2Vec2(0.5f, 0.3f));
    spinner->SetSleepingAllowed(false);
    // Spinning about a centre of mass off its origin.
    spinner->SetAngularVelocity(2.5f);
    spinner->SetLinearVelocity(b2Vec2(0.75f, -0.25f));

    b2Body* slider = AddBody(world, b2_dynamicBody, b2Vec2(10.0f, 3.0f));
    AddBox(slider, 0.5f, 0.25f, 1.0f);
    slider->SetFixedRotation(true);

    b2Body* sleeper = AddBody(world, b2_dynamicBody, b2Vec2(14.0f, 0.5f));
    AddBox(sleeper, 0.5f, 0.5f, 1.0f);
    sleeper->SetAwake(false);

    b2Body* disabled = AddBody(world, b2_dynamicBody, b2Vec2(18.0f, 6.0f));
    AddCircle(disabled, 0.5f, 1.0f);
    compat::SetActive(disabled, false);

    b2Body* hanging = AddBody(world, b2_dynamicBody, b2Vec2(-8.0f, 10.0f));
    AddBox(hanging, 0.25f, 0.25f, 1.0f);
    b2Body* hanging2 = AddBody(world, b2_dynamicBody, b2Vec2(-4.0f, 10.0f));
    AddBox(hanging2, 0.25f, 0.25f, 2.0f);

    // Joints of every kind.
    b2RevoluteJointDef revolute;
    revolute.Initialize(ground, wheel, wheel->GetPosition());
    revolute.enableLimit = true;
    revolute.lowerAngle = -0.5f;
    revolute.upperAngle = 0.75f;
    revolute.enableMotor = true;
    revolute.motorSpeed = 2.0f;
    revolute.maxMotorTorque = 50.0f;
    b2Joint* revoluteJoint = world->CreateJoint(&revolute);
    names.setJointName(revoluteJoint, "axle");

    b2PrismaticJointDef prismatic;
    prismatic.Initialize(ground, slider, slider->GetPosition(), b2Vec2(1.0f, 0.0f));
    prismatic.enableLimit = true;
    prismatic.lowerTranslation = -1.5f;
    prismatic.upperTranslation = 2.5f;
    prismatic.enableMotor = true;
    prismatic.maxMotorForce = 100.0f;
    prismatic.motorSpeed = -1.0f;
    b2Joint* prismaticJoint = world->CreateJoint(&prismatic);

    // A gear joint couples body B of its two joints, so bodyA and bodyB here repeat the wheel and
    // the slider. Both joints must exist already, and must outlive the gear.
    b2GearJointDef gear;
    gear.bodyA = wheel;
    gear.bodyB = slider;
    gear.joint1 = revoluteJoint;
    gear.joint2 = prismaticJoint;
    gear.ratio = 1.5f;
    names.setJointName(world->CreateJoint(&gear), "gear");

    b2DistanceJointDef rigid;
    // The length comes from the two anchors: from (-8, 14) down to (-8, 10) is 4.
    rigid.Initialize(ground, hanging, b2Vec2(-8.0f, 14.0f), hanging->GetPosition());
    compat::SetSpring(rigid, 0.0f, 0.0f);
    world->CreateJoint(&rigid);

    b2DistanceJointDef soft;
    soft.Initialize(hanging, hanging2, hanging->GetPosition(), hanging2->GetPosition());
    soft.collideConnected = true;
    compat::SetSpring(soft, 4.0f, 0.5f);
    world->CreateJoint(&soft);

    b2PulleyJointDef pulley;
    // Rope lengths also come from the anchors: the box hangs 12 - 3 = 9 below its pulley and the
    // spinner 12 - 4 = 8, so the joint holds 9 + 1.5 * 8 = 21 constant.
    pulley.Initialize(box, spinner, b2Vec2(-2.0f, 12.0f), b2Vec2(6.0f, 12.0f), box->GetPosition(),
                      spinner->GetPosition(), 1.5f);
    world->CreateJoint(&pulley);

    b2MouseJointDef mouse;
    mouse.bodyA = ground;
    mouse.bodyB = sleeper;
    mouse.target = sleeper->GetPosition();
    // Needs the fixture in place: a 1 by 1 box of density 1 has mass 1, which gives a force limit
    // of 1000.
    mouse.maxForce = 1000.0f * sleeper->GetMass();
    compat::SetSpring(mouse, 5.0f, 0.7f);
    b2MouseJoint* mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&mouse));
    // The point held on the body was fixed at creation from the first target, (14, 0.5). Moving
    // the target now makes the two differ by 0.5 on both axes.
    mouseJoint->SetTarget(b2Vec2(14.5f, 1.0f));

    b2WheelJointDef wheelDef;
    wheelDef.Initialize(box, hanging2, hanging2->GetPosition(), b2Vec2(0.0f, 1.0f));
    wheelDef.enableMotor = true;
    wheelDef.motorSpeed = 3.0f;
    wheelDef.maxMotorTorque = 20.0f;
    compat::SetSpring(wheelDef, 4.0f, 0.7f);
    world->CreateJoint(&wheelDef);

    b2WeldJointDef weld;
    weld.Initialize(spinner, hanging, spinner->GetPosition());
    world->CreateJoint(&weld);

    b2FrictionJointDef friction;
    friction.Initialize(ground, box, box->GetPosition());
    friction.maxForce = 10.0f;
    friction.maxTorque = 5.0f;
    world->CreateJoint(&friction);

    b2RopeJointDef rope;
    rope.bodyA = ground;
    rope.bodyB = hanging2;
    // The ground sits unrotated at the origin, so this local anchor is also a world point. The
    // other end is at (-4, 10.25), 4.75 away, so the rope starts slack.
    rope.localAnchorA.Set(-4.0f, 15.0f);
    rope.localAnchorB.Set(0.0f, 0.25f);
    rope.maxLength = 6.0f;
    compat::CreateRopeJoint(world, rope);
    return world;
}

ReadResult ReadCapturing(Sorvex& reader, const std::string& document)
{
    ReadResult result;
    // Google Test allows one stdout capture at a time, so this must not be called from inside
    // another CaptureStdout.
    result.output = CaptureStdout([&] { result.world = reader.readFromString(document); });
    result.bodies = reader.readBodies();
    result.joints = reader.readJoints();
    result.problems = reader.getReadProblems();
    return result;
}

ReadResult ReadCapturing(const std::string& document)
{
    // The reader dies on return. The result keeps its own vectors, and the pointers in them belong
    // to the world, not to the reader.
    Sorvex reader(true);
    return ReadCapturing(reader, document);
}

Json::Value ParseJson(const std::string& text)
{
    Json::Value root;
    Json::Reader reader;
    // A parse error fails the test but does not stop it; the caller still gets a value back.
    EXPECT_TRUE(reader.parse(text, root, true)) << reader.getFormattedErrorMessages();
    return root;
}

std::vector<b2Body*> Bodies(b2World* world)
{
    std::vector<b2Body*> bodies;
    // Box2D puts new bodies at the head of its list, so this order is newest first, unlike the
    // document order of ReadResult::bodies. Joints and fixtures are linked the same way.
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        bodies.push_back(b);
    return bodies;
}

std::vector<b2Joint*> Joints(b2World* world)
{
    std::vector<b2Joint*> joints;
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
        joints.push_back(j);
    return joints;
}

std::vector<b2Fixture*> Fixtures(b2Body* body)
{
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (!compat::IsTwin(f))
            fixtures.push_back(f);
    return fixtures;
}

uint32_t Bits(float f)
{
    uint32_t bits;
    // Copying the bytes avoids an aliasing violation. Comparing bits tells 0.0f from -0.0f, which
    // == treats as equal, and lets a NaN match itself.
    memcpy(&bits, &f, sizeof bits);
    return bits;
}
