// A motor-driven crank pushes a piston up and down through a connecting rod.
#pragma once

#include "scenes/scene_helpers.h"

class SliderCrank : public Test
{
public:
    SliderCrank()
    {
        b2Body* ground = CreateFloor(m_world);

        b2Body* crank = CreateDynamicBody(m_world, b2Vec2(0.0f, 7.0f));
        AddBox(crank, 0.5f, 2.0f, k_density);
        b2RevoluteJointDef crankHinge;
        crankHinge.Initialize(ground, crank, b2Vec2(0.0f, 5.0f));
        crankHinge.motorSpeed = b2_pi;
        crankHinge.maxMotorTorque = 10000.0f;
        crankHinge.enableMotor = true;
        m_crankMotor = static_cast<b2RevoluteJoint*>(m_world->CreateJoint(&crankHinge));

        b2Body* follower = CreateDynamicBody(m_world, b2Vec2(0.0f, 13.0f));
        AddBox(follower, 0.5f, 4.0f, k_density);
        b2RevoluteJointDef rodOnCrank;
        rodOnCrank.Initialize(crank, follower, b2Vec2(0.0f, 9.0f));
        m_world->CreateJoint(&rodOnCrank);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0.0f, 17.0f);
        bd.fixedRotation = true;
        b2Body* piston = m_world->CreateBody(&bd);
        AddBox(piston, 1.5f, 1.5f, k_density);
        b2RevoluteJointDef pistonOnRod;
        pistonOnRod.Initialize(follower, piston, b2Vec2(0.0f, 17.0f));
        m_world->CreateJoint(&pistonOnRod);

        // The piston slides straight up and down. Its motor at speed 0 acts
        // as sliding friction of at most 1000.
        b2PrismaticJointDef slide;
        slide.Initialize(ground, piston, b2Vec2(0.0f, 17.0f), b2Vec2(0.0f, 1.0f));
        slide.maxMotorForce = 1000.0f;
        slide.enableMotor = true;
        slide.motorSpeed = 0.0f;
        m_pistonSlide = static_cast<b2PrismaticJoint*>(m_world->CreateJoint(&slide));

        // A loose payload that drops onto the piston.
        b2Body* payload = CreateDynamicBody(m_world, b2Vec2(0.0f, 23.0f));
        AddBox(payload, 1.5f, 1.5f, k_density);
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Keys: (f) toggle friction, (m) toggle motor");
        m_textLine += 15;
        float32 torque = m_crankMotor->GetMotorTorque(settings->hz);
        m_debugDraw.DrawString(5, m_textLine, "Motor Torque = %5.0f", torque);
        m_textLine += 15;
    }

    // Each key toggles a motor and wakes the body it drives, which may have
    // fallen asleep while the motor was off.
    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'f':
            ToggleMotor(m_pistonSlide);
            m_pistonSlide->GetBodyB()->SetAwake(true);
            break;
        case 'm':
            ToggleMotor(m_crankMotor);
            m_crankMotor->GetBodyB()->SetAwake(true);
            break;
        }
    }

    static Test* Create() { return new SliderCrank; }

    b2RevoluteJoint* m_crankMotor;
    b2PrismaticJoint* m_pistonSlide;

private:
    static constexpr float32 k_density = 2.0f;
};
