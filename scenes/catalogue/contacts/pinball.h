// A ball in a closed table with two motor-driven flippers that 'a' swings up.
#pragma once

#include "physics/two_sided.h"
#include "scenes/scene_helpers.h"

class Pinball : public Test
{
public:
    // Flipper motor speeds in radians per second, for the left flipper (the
    // right one turns the opposite way).
    static constexpr float32 k_flipUpSpeed = 20.0f;
    static constexpr float32 k_restSpeed = -10.0f;
    // Flipper travel: 30 degrees below the horizontal to 5 degrees above it.
    static constexpr float32 k_thirtyDegrees = 0.5235988f;
    static constexpr float32 k_fiveDegrees = 0.08726647f;

    Pinball()
    {
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        BuildTable(ground);

        m_leftFlipperJoint = AddFlipper(ground, b2Vec2(-2.0f, 0.0f), -k_thirtyDegrees, k_fiveDegrees);
        m_rightFlipperJoint = AddFlipper(ground, b2Vec2(2.0f, 0.0f), -k_fiveDegrees, k_thirtyDegrees);

        bd.type = b2_dynamicBody;
        bd.position.Set(1.0f, 15.0f);
        bd.bullet = true;
        m_ballBody = m_world->CreateBody(&bd);
        b2CircleShape ball;
        ball.m_radius = 0.2f;
        m_ballBody->CreateFixture(&ball, 1.0f);

        m_flipperKeyDown = false;
    }

    void Keyboard(unsigned char key) override
    {
        if (key == 'a' || key == 'A')
            m_flipperKeyDown = true;
    }

    void KeyboardUp(unsigned char key) override
    {
        if (key == 'a' || key == 'A')
            m_flipperKeyDown = false;
    }

    void Step(Settings* settings) override
    {
        float32 leftSpeed = m_flipperKeyDown ? k_flipUpSpeed : k_restSpeed;
        m_leftFlipperJoint->SetMotorSpeed(leftSpeed);
        m_rightFlipperJoint->SetMotorSpeed(-leftSpeed);

        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Press 'a' to control the flippers");
        m_textLine += 15;
    }

    static Test* Create() { return new Pinball; }

    b2RevoluteJoint* m_leftFlipperJoint;
    b2RevoluteJoint* m_rightFlipperJoint;
    b2Body* m_ballBody;
    bool m_flipperKeyDown;

private:
    // The table's outline, listed counter-clockwise: a loop solid inside,
    // where the ball lives, and outside, where bombs land.
    void BuildTable(b2Body* ground)
    {
        const b2Vec2 outline[5] = {b2Vec2(0.0f, -2.0f), b2Vec2(8.0f, 6.0f), b2Vec2(8.0f, 20.0f),
                                   b2Vec2(-8.0f, 20.0f), b2Vec2(-8.0f, 6.0f)};
        b2FixtureDef fd;
        compat::CreateLoopFixture(ground, fd, outline, 5);
    }

    // A flipper hinged to the ground at its centre, its angle held between
    // the limits (in radians) by a motor.
    b2RevoluteJoint* AddFlipper(b2Body* ground, const b2Vec2& hinge, float32 lowerAngle, float32 upperAngle)
    {
        b2Body* flipper = CreateDynamicBody(m_world, hinge);
        b2PolygonShape box;
        box.SetAsBox(1.75f, 0.1f);
        flipper->CreateFixture(&box, 1.0f);

        b2RevoluteJointDef jd;
        jd.bodyA = ground;
        jd.bodyB = flipper;
        jd.localAnchorA = hinge;
        jd.localAnchorB.SetZero();
        jd.enableMotor = true;
        jd.maxMotorTorque = 1000.0f;
        jd.motorSpeed = 0.0f;
        jd.enableLimit = true;
        jd.lowerAngle = lowerAngle;
        jd.upperAngle = upperAngle;
        return static_cast<b2RevoluteJoint*>(m_world->CreateJoint(&jd));
    }
};
