// A walking machine of six linkage legs turned by a motorised crank, among pebbles.
#pragma once

#include "scenes/scene_helpers.h"

class TheoJansen : public Test
{
public:
    TheoJansen()
    {
        m_walkerOrigin.Set(0.0f, 8.0f);
        m_crankMotorOn = true;
        m_crankSpeed = 2.0f;

        BuildGround();
        ScatterPebbles();
        BuildWalker();
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'a': m_crankJoint->SetMotorSpeed(-m_crankSpeed); break;
        case 's': m_crankJoint->SetMotorSpeed(0.0f); break;
        case 'd': m_crankJoint->SetMotorSpeed(m_crankSpeed); break;
        case 'm': m_crankJoint->EnableMotor(!m_crankJoint->IsMotorEnabled()); break;
        default: break;
        }
    }

    void Step(Settings* settings) override
    {
        m_debugDraw.DrawString(5, m_textLine, "Keys: left = a, brake = s, right = d, toggle motor = m");
        m_textLine += 15;
        Test::Step(settings);
    }

    static Test* Create() { return new TheoJansen; }

    b2Vec2 m_walkerOrigin;
    b2Body* m_hull;
    b2Body* m_crankWheel;
    b2RevoluteJoint* m_crankJoint;
    bool m_crankMotorOn;
    float32 m_crankSpeed;

private:
    void BuildGround()
    {
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        AddEdge(ground, b2Vec2(-50.0f, 0.0f), b2Vec2(50.0f, 0.0f));
        AddEdge(ground, b2Vec2(-50.0f, 0.0f), b2Vec2(-50.0f, 10.0f));
        AddEdge(ground, b2Vec2(50.0f, 0.0f), b2Vec2(50.0f, 10.0f));
    }

    void ScatterPebbles()
    {
        b2CircleShape pebble;
        pebble.m_radius = 0.25f;
        for (int32 i = 0; i < 40; ++i) {
            b2Body* body = CreateDynamicBody(m_world, b2Vec2(-40.0f + 2.0f * i, 0.5f));
            body->CreateFixture(&pebble, 1.0f);
        }
    }

    // Walker parts share a negative group, so they never collide with each
    // other, only with the ground and the pebbles.
    static b2FixtureDef WalkerFixture(const b2Shape* shape)
    {
        b2FixtureDef fd;
        fd.shape = shape;
        fd.density = 1.0f;
        fd.friction = 0.2f;
        fd.filter.groupIndex = -1;
        return fd;
    }

    void BuildWalker()
    {
        const b2Vec2 pivot(0.0f, 0.8f);

        b2PolygonShape hullBox;
        hullBox.SetAsBox(2.5f, 1.0f);
        b2FixtureDef hullFixture = WalkerFixture(&hullBox);
        m_hull = CreateDynamicBody(m_world, pivot + m_walkerOrigin);
        m_hull->CreateFixture(&hullFixture);

        b2CircleShape wheel;
        wheel.m_radius = 1.6f;
        b2FixtureDef wheelFixture = WalkerFixture(&wheel);
        m_crankWheel = CreateDynamicBody(m_world, pivot + m_walkerOrigin);
        m_crankWheel->CreateFixture(&wheelFixture);

        b2RevoluteJointDef jd;
        jd.Initialize(m_crankWheel, m_hull, pivot + m_walkerOrigin);
        jd.collideConnected = false;
        jd.motorSpeed = m_crankSpeed;
        jd.maxMotorTorque = 400.0f;
        jd.enableMotor = m_crankMotorOn;
        m_crankJoint = static_cast<b2RevoluteJoint*>(m_world->CreateJoint(&jd));

        // The legs are all built at the same world place; turning the wheel
        // a third of a turn between pairs makes each pair grip the wheel at
        // a different point, so the pairs step out of phase.
        const b2Vec2 wheelAnchor = pivot + b2Vec2(0.0f, -0.8f);
        const float32 crankAngles[3] = {0.0f, 120.0f * b2_pi / 180.0f, -120.0f * b2_pi / 180.0f};
        for (float32 angle : crankAngles) {
            m_crankWheel->SetTransform(m_crankWheel->GetPosition(), angle);
            BuildLeg(-1.0f, wheelAnchor);
            BuildLeg(1.0f, wheelAnchor);
        }
    }

    // One leg on side s (+1 right, -1 left): a foot triangle and an upper
    // triangle tied together, to the wheel and to the hull.
    void BuildLeg(float32 s, b2Vec2 wheelAnchor)
    {
        const b2Vec2 p1(5.4f * s, -6.1f);
        const b2Vec2 p2(7.2f * s, -1.2f);
        const b2Vec2 p3(4.3f * s, -1.9f);
        const b2Vec2 p4(3.1f * s, 0.8f);
        const b2Vec2 p5(6.0f * s, 1.5f);
        const b2Vec2 p6(2.5f * s, 3.7f);

        // Mirrored on the left, so both triangles stay counter-clockwise.
        b2Vec2 foot[3], upper[3];
        if (s > 0.0f) {
            foot[0] = p1, foot[1] = p2, foot[2] = p3;
            upper[0] = b2Vec2_zero, upper[1] = p5 - p4, upper[2] = p6 - p4;
        } else {
            foot[0] = p1, foot[1] = p3, foot[2] = p2;
            upper[0] = b2Vec2_zero, upper[1] = p6 - p4, upper[2] = p5 - p4;
        }
        b2PolygonShape poly1, poly2;
        poly1.Set(foot, 3);
        poly2.Set(upper, 3);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.angularDamping = 10.0f;
        bd.position = m_walkerOrigin;
        b2Body* body1 = m_world->CreateBody(&bd);
        bd.position = p4 + m_walkerOrigin;
        b2Body* body2 = m_world->CreateBody(&bd);

        b2FixtureDef fd1 = WalkerFixture(&poly1);
        b2FixtureDef fd2 = WalkerFixture(&poly2);
        body1->CreateFixture(&fd1);
        body2->CreateFixture(&fd2);

        struct Link
        {
            b2Body* bodyA;
            b2Body* bodyB;
            b2Vec2 anchorA, anchorB;
        };
        const Link links[4] = {
            {body1, body2, p2, p5},
            {body1, body2, p3, p4},
            {body1, m_crankWheel, p3, wheelAnchor},
            {body2, m_crankWheel, p6, wheelAnchor},
        };
        for (const Link& link : links) {
            b2DistanceJointDef djd;
            djd.Initialize(link.bodyA, link.bodyB, link.anchorA + m_walkerOrigin, link.anchorB + m_walkerOrigin);
            // Initialize makes the link rigid at its length; the spring
            // lets it give.
            compat::SetSpring(djd, 10.0f, 0.5f);
            m_world->CreateJoint(&djd);
        }

        b2RevoluteJointDef hip;
        hip.Initialize(body2, m_hull, p4 + m_walkerOrigin);
        m_world->CreateJoint(&hip);
    }
};
