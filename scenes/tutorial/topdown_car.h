// A car seen from above, in a world without gravity. Each of its four tyres
// behaves like a tyre on its own: it cancels its sideways velocity with a
// capped impulse (so the car skids when the cap is reached), damps its spin,
// feels a rolling drag and is driven toward a target speed. Two sensor areas
// on the ground lower the traction of any tyre standing in them.
#pragma once

#include "scenes/tutorial/tutorial_helpers.h"

#include <set>
#include <vector>

enum FixtureKind
{
    fixtureKindTire = 0,
    fixtureKindGroundArea = 1,
};

// Fixture user data of this scene. The records live on the heap, one per
// fixture, and are deleted by the scene's destruction listener when the
// world destroys their fixture.
class FixtureUserData
{
public:
    virtual int getType() { return m_kind; }
    virtual ~FixtureUserData() {}

protected:
    explicit FixtureUserData(int kind) : m_kind(kind) {}

    int m_kind;
};

class CarTireFUD : public FixtureUserData
{
public:
    CarTireFUD() : FixtureUserData(fixtureKindTire) {}
};

class GroundAreaFUD : public FixtureUserData
{
public:
    GroundAreaFUD(float tractionFactor, bool offCourse)
        : FixtureUserData(fixtureKindGroundArea), m_tractionFactor(tractionFactor), m_offCourse(offCourse)
    {
    }

    float m_tractionFactor;
    bool m_offCourse;
};

// One tyre: a dynamic body whose user data points back to this object.
class TDTire
{
public:
    explicit TDTire(b2World* world)
    {
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        m_tireBody = world->CreateBody(&bodyDef);

        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 1.25f);
        b2Fixture* fixture = m_tireBody->CreateFixture(&shape, 1.0f);
        compat::SetUserData(fixture, new CarTireFUD);
        compat::SetUserData(m_tireBody, this);

        m_traction = 1.0f;
    }

    void setCharacteristics(float forwardSpeedLimit, float reverseSpeedLimit, float driveForce, float gripImpulseLimit)
    {
        m_forwardSpeedLimit = forwardSpeedLimit;
        m_reverseSpeedLimit = reverseSpeedLimit;
        m_driveForce = driveForce;
        m_gripImpulseLimit = gripImpulseLimit;
    }

    void enterArea(GroundAreaFUD* area)
    {
        m_touchedAreas.insert(area);
        recomputeTraction();
    }

    void leaveArea(GroundAreaFUD* area)
    {
        m_touchedAreas.erase(area);
        recomputeTraction();
    }

    // Outside every area the traction is 1; inside, the best area counts.
    void recomputeTraction()
    {
        if (m_touchedAreas.empty()) {
            m_traction = 1.0f;
            return;
        }
        m_traction = 0.0f;
        for (const GroundAreaFUD* area : m_touchedAreas)
            if (area->m_tractionFactor > m_traction)
                m_traction = area->m_tractionFactor;
    }

    b2Vec2 lateralVelocity() const
    {
        b2Vec2 rightNormal = m_tireBody->GetWorldVector(b2Vec2(1.0f, 0.0f));
        return b2Dot(rightNormal, m_tireBody->GetLinearVelocity()) * rightNormal;
    }

    b2Vec2 forwardVelocity() const
    {
        b2Vec2 forwardNormal = m_tireBody->GetWorldVector(b2Vec2(0.0f, 1.0f));
        return b2Dot(forwardNormal, m_tireBody->GetLinearVelocity()) * forwardNormal;
    }

    // Sideways grip (capped, so a fast turn slides), spin damping and rolling drag.
    void applyGrip()
    {
        b2Vec2 impulse = m_tireBody->GetMass() * -lateralVelocity();
        float length = impulse.Length();
        if (length > m_gripImpulseLimit)
            impulse *= m_gripImpulseLimit / length;
        m_tireBody->ApplyLinearImpulse(m_traction * impulse, m_tireBody->GetWorldCenter(), true);

        float spin = m_tireBody->GetAngularVelocity();
        m_tireBody->ApplyAngularImpulse(0.1f * m_traction * m_tireBody->GetInertia() * -spin, true);

        b2Vec2 direction = forwardVelocity();
        float speed = direction.Normalize(); // 0, vector untouched, below epsilon
        float dragMagnitude = -2.0f * speed;
        m_tireBody->ApplyForce(m_traction * dragMagnitude * direction, m_tireBody->GetWorldCenter(), true);
    }

    // Pushes toward the forward or reverse speed limit while exactly one of
    // up and down is held.
    void applyDrive(int keyFlags)
    {
        float targetSpeed;
        switch (keyFlags & (keyUpBit | keyDownBit)) {
        case keyUpBit:
            targetSpeed = m_forwardSpeedLimit;
            break;
        case keyDownBit:
            targetSpeed = m_reverseSpeedLimit;
            break;
        default:
            return;
        }

        b2Vec2 forwardNormal = m_tireBody->GetWorldVector(b2Vec2(0.0f, 1.0f));
        float currentSpeed = b2Dot(forwardVelocity(), forwardNormal);
        float force;
        if (targetSpeed > currentSpeed)
            force = m_driveForce;
        else if (targetSpeed < currentSpeed)
            force = -m_driveForce;
        else
            return;
        m_tireBody->ApplyForce(m_traction * force * forwardNormal, m_tireBody->GetWorldCenter(), true);
    }

    b2Body* m_tireBody;
    float m_forwardSpeedLimit = 0.0f;
    float m_reverseSpeedLimit = 0.0f;
    float m_driveForce = 0.0f;
    float m_gripImpulseLimit = 0.0f;
    std::set<GroundAreaFUD*> m_touchedAreas;
    float m_traction;
};

// The chassis with four tyres on revolute joints whose limits are pinned
// together; the front pair steers by moving its limits.
class TDCar
{
public:
    explicit TDCar(b2World* world)
    {
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        m_chassis = world->CreateBody(&bodyDef);
        m_chassis->SetAngularDamping(3.0f);

        const b2Vec2 outline[8] = {
            b2Vec2(1.5f, 0.0f),   b2Vec2(3.0f, 2.5f),  b2Vec2(2.8f, 5.5f),  b2Vec2(1.0f, 10.0f),
            b2Vec2(-1.0f, 10.0f), b2Vec2(-2.8f, 5.5f), b2Vec2(-3.0f, 2.5f), b2Vec2(-1.5f, 0.0f),
        };
        b2PolygonShape shape;
        shape.Set(outline, 8);
        m_chassis->CreateFixture(&shape, 0.1f);

        b2RevoluteJointDef jointDef;
        jointDef.bodyA = m_chassis;
        jointDef.localAnchorB.SetZero();
        jointDef.referenceAngle = 0.0f;
        jointDef.enableLimit = true;
        jointDef.lowerAngle = 0.0f;
        jointDef.upperAngle = 0.0f;
        jointDef.enableMotor = false;
        jointDef.collideConnected = false;

        struct TireMount
        {
            b2Vec2 anchor;
            float driveForce;
            float gripImpulseLimit;
        };
        const TireMount mounts[4] = {
            {b2Vec2(-3.0f, 0.75f), 300.0f, 8.5f}, // rear left
            {b2Vec2(3.0f, 0.75f), 300.0f, 8.5f},  // rear right
            {b2Vec2(-3.0f, 8.5f), 500.0f, 7.5f},  // front left
            {b2Vec2(3.0f, 8.5f), 500.0f, 7.5f},   // front right
        };
        for (int i = 0; i < 4; ++i) {
            TDTire* tire = new TDTire(world);
            tire->setCharacteristics(250.0f, -40.0f, mounts[i].driveForce, mounts[i].gripImpulseLimit);
            jointDef.bodyB = tire->m_tireBody;
            jointDef.localAnchorA = mounts[i].anchor;
            b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&jointDef));
            if (i == 2)
                m_leftSteerJoint = joint;
            else if (i == 3)
                m_rightSteerJoint = joint;
            m_tireList.push_back(tire);
        }
    }

    // Destroys the tyre bodies (their joints and fixtures go with them); the
    // chassis stays in the world.
    ~TDCar()
    {
        for (TDTire* tire : m_tireList) {
            if (!tire)
                continue;
            tire->m_tireBody->GetWorld()->DestroyBody(tire->m_tireBody);
            delete tire;
        }
        m_tireList.clear();
    }

    TDCar(const TDCar&) = delete;
    TDCar& operator=(const TDCar&) = delete;

    // Moves the front wheels toward the held steering lock at a fixed rate
    // per frame (160 degrees per second at 60 frames per second).
    void steer(int keyFlags)
    {
        const float lockAngle = 0.61086524f;      // 35 degrees
        const float turnPerStep = 0.04654211f;    // 160 degrees / 60
        float targetAngle = 0.0f;
        switch (keyFlags & (keyLeftBit | keyRightBit)) {
        case keyLeftBit:
            targetAngle = lockAngle;
            break;
        case keyRightBit:
            targetAngle = -lockAngle;
            break;
        default:
            break;
        }

        float angleNow = m_leftSteerJoint->GetJointAngle();
        float turn = b2Clamp(targetAngle - angleNow, -turnPerStep, turnPerStep);
        float newAngle = angleNow + turn;
        m_leftSteerJoint->SetLimits(newAngle, newAngle);
        m_rightSteerJoint->SetLimits(newAngle, newAngle);
    }

    b2Body* m_chassis;
    std::vector<TDTire*> m_tireList;
    b2RevoluteJoint* m_leftSteerJoint = nullptr;
    b2RevoluteJoint* m_rightSteerJoint = nullptr;
};

// Deletes the scene's fixture user data with its fixture. It keeps the
// framework's handling of implicitly destroyed joints, so a mouse joint that
// goes with its body (a dragged bomb replaced by a new launch) is forgotten
// instead of left dangling.
class MyDestructionListener : public DestructionListener
{
public:
    void SayGoodbye(b2Fixture* fixture) override
    {
        delete static_cast<FixtureUserData*>(compat::GetUserData(fixture));
    }
    using DestructionListener::SayGoodbye;
};

class tamrel_TopdownCar : public Test
{
public:
    tamrel_TopdownCar()
    {
        m_world->SetGravity(b2Vec2(0.0f, 0.0f));
        m_userDataListener.owner = this;
        m_world->SetDestructionListener(&m_userDataListener);

        b2BodyDef bodyDef;
        m_areaBody = m_world->CreateBody(&bodyDef);

        b2PolygonShape shape;
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &shape;
        fixtureDef.isSensor = true;
        fixtureDef.density = 0.0f;
        fixtureDef.friction = 0.2f;
        fixtureDef.restitution = 0.0f;

        shape.SetAsBox(9.0f, 7.0f, b2Vec2(-10.0f, 15.0f), 0.34906584f); // 20 degrees
        compat::SetUserData(m_areaBody->CreateFixture(&fixtureDef), new GroundAreaFUD(0.5f, false));

        shape.SetAsBox(9.0f, 5.0f, b2Vec2(5.0f, 20.0f), -0.6981317f); // -40 degrees
        compat::SetUserData(m_areaBody->CreateFixture(&fixtureDef), new GroundAreaFUD(0.2f, false));

        m_vehicle = new TDCar(m_world);
        m_keyFlags = 0;
    }

    ~tamrel_TopdownCar() override
    {
        delete m_vehicle;
        m_world->DestroyBody(m_areaBody);
    }

    tamrel_TopdownCar(const tamrel_TopdownCar&) = delete;
    tamrel_TopdownCar& operator=(const tamrel_TopdownCar&) = delete;

    static Test* Create() { return new tamrel_TopdownCar; }

    void Keyboard(unsigned char key) override { m_keyFlags |= TutorialKeyBitFor(key); }
    void KeyboardUp(unsigned char key) override { m_keyFlags &= ~TutorialKeyBitFor(key); }

    void BeginContact(b2Contact* contact) override
    {
        TDTire* tire;
        GroundAreaFUD* area;
        if (TireAndArea(contact, &tire, &area))
            tire->enterArea(area);
    }

    void EndContact(b2Contact* contact) override
    {
        TDTire* tire;
        GroundAreaFUD* area;
        if (TireAndArea(contact, &tire, &area))
            tire->leaveArea(area);
    }

    void Step(Settings* settings) override
    {
        for (TDTire* tire : m_vehicle->m_tireList)
            tire->applyGrip();
        for (TDTire* tire : m_vehicle->m_tireList)
            tire->applyDrive(m_keyFlags);
        m_vehicle->steer(m_keyFlags);

        Test::Step(settings);

        m_debugDraw.DrawString(5, m_textLine, "Press w/a/s/d to control the car");
        m_textLine += 15;
    }

    int m_keyFlags;
    MyDestructionListener m_userDataListener;
    b2Body* m_areaBody;
    TDCar* m_vehicle;

private:
    // True when the contact is between a tyre and a ground area; fills both.
    static bool TireAndArea(b2Contact* contact, TDTire** tire, GroundAreaFUD** area)
    {
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        FixtureUserData* dataA = static_cast<FixtureUserData*>(compat::GetUserData(fixtureA));
        FixtureUserData* dataB = static_cast<FixtureUserData*>(compat::GetUserData(fixtureB));
        if (!dataA || !dataB)
            return false;

        if (dataA->getType() == fixtureKindTire && dataB->getType() == fixtureKindGroundArea) {
            *tire = static_cast<TDTire*>(compat::GetUserData(fixtureA->GetBody()));
            *area = static_cast<GroundAreaFUD*>(dataB);
            return true;
        }
        if (dataA->getType() == fixtureKindGroundArea && dataB->getType() == fixtureKindTire) {
            *tire = static_cast<TDTire*>(compat::GetUserData(fixtureB->GetBody()));
            *area = static_cast<GroundAreaFUD*>(dataA);
            return true;
        }
        return false;
    }
};
