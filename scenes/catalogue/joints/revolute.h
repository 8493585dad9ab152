// A revolute joint with a limit and a motor swings a fast-spinning ball.
#pragma once

#include "scenes/scene_helpers.h"

class Revolute : public Test
{
public:
    Revolute()
    {
        b2Body* ground = CreateFloor(m_world);
        BuildSwingingBall(ground);
        BuildBigBall();
        BuildHingedPlatform(ground);
        BuildTinyTriangle();
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Keys: (l) limits, (m) motor");
        m_textLine += 15;
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'l':
            ToggleLimit(m_hinge);
            break;
        case 'm':
            ToggleMotor(m_hinge);
            break;
        }
    }

    static Test* Create() { return new Revolute; }

    b2Body* m_bigBall;
    b2RevoluteJoint* m_hinge;

private:
    // A small ball thrown sideways and spinning, on a hinge 8 units below
    // it that starts with its limit on and its motor off.
    void BuildSwingingBall(b2Body* ground)
    {
        b2Body* ball = CreateDynamicBody(m_world, b2Vec2(-10.0f, 20.0f));
        AddCircle(ball, 0.5f, 5.0f);
        ball->SetAngularVelocity(100.0f);
        ball->SetLinearVelocity(b2Vec2(-800.0f, 0.0f));

        b2RevoluteJointDef jd;
        jd.Initialize(ground, ball, b2Vec2(-10.0f, 12.0f));
        jd.motorSpeed = b2_pi;
        jd.maxMotorTorque = 10000.0f;
        jd.enableMotor = false;
        jd.lowerAngle = -0.25f * b2_pi;
        jd.upperAngle = 0.5f * b2_pi;
        jd.enableLimit = true;
        jd.collideConnected = true;
        m_hinge = static_cast<b2RevoluteJoint*>(m_world->CreateJoint(&jd));
    }

    // A big ball that collides only with category 1.
    void BuildBigBall()
    {
        m_bigBall = CreateDynamicBody(m_world, b2Vec2(5.0f, 30.0f));
        b2CircleShape circle;
        circle.m_radius = 3.0f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 5.0f;
        fd.filter.maskBits = 0x0001;
        m_bigBall->CreateFixture(&fd);
    }

    // A plank reaching left from its hinge at (20, 10), free to tip down a
    // quarter turn but not up.
    void BuildHingedPlatform(b2Body* ground)
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(20.0f, 10.0f);
        bd.bullet = true;
        b2Body* platform = m_world->CreateBody(&bd);
        b2PolygonShape plank;
        plank.SetAsBox(10.0f, 0.2f, b2Vec2(-10.0f, 0.0f), 0.0f);
        platform->CreateFixture(&plank, 2.0f);

        b2RevoluteJointDef jd;
        jd.Initialize(ground, platform, b2Vec2(20.0f, 10.0f));
        jd.lowerAngle = -0.25f * b2_pi;
        jd.upperAngle = 0.0f;
        jd.enableLimit = true;
        m_world->CreateJoint(&jd);
    }

    // A tiny triangle far from its body origin, high above the platform.
    void BuildTinyTriangle()
    {
        b2Body* body = CreateDynamicBody(m_world, b2Vec2(0.0f, 0.0f));
        const b2Vec2 vertices[3] = {b2Vec2(17.63f, 36.31f), b2Vec2(17.52f, 36.69f), b2Vec2(17.19f, 36.36f)};
        b2PolygonShape triangle;
        triangle.Set(vertices, 3);
        b2FixtureDef fd;
        fd.shape = &triangle;
        fd.density = 1.0f;
        body->CreateFixture(&fd);
    }
};
