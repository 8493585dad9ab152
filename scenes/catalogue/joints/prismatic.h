// A motorised prismatic joint slides a box up a slanted axis between limits.
#pragma once

#include "scenes/scene_helpers.h"

// Joins a box to the floor with a prismatic joint whose motor drives it along the axis until a
// limit stops it. The constructor keeps the joint, which Step reads for its motor force and
// Keyboard changes.
class Prismatic : public Test
{
public:
    Prismatic()
    {
        b2Body* ground = CreateFloor(m_world);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(-10.0f, 10.0f);
        bd.angle = 0.5f * b2_pi;
        bd.allowSleep = false; // the motor keeps pushing
        b2Body* box = m_world->CreateBody(&bd);
        AddBox(box, 2.0f, 0.5f, 5.0f);

        // The axis points along (2, 1).
        b2Vec2 axis(2.0f, 1.0f);
        axis.Normalize();
        b2PrismaticJointDef pjd;
        // Both anchors come from one world point, so translation starts at 0 and the box keeps its
        // quarter turn.
        pjd.Initialize(ground, box, b2Vec2(0.0f, 0.0f), axis);
        pjd.motorSpeed = 10.0f;
        pjd.maxMotorForce = 10000.0f;
        pjd.enableMotor = true;
        // From (-10, 10), 20 units along the unit axis (0.894, 0.447) end near (7.9, 18.9).
        pjd.lowerTranslation = 0.0f;
        pjd.upperTranslation = 20.0f;
        pjd.enableLimit = true;
        m_slider = static_cast<b2PrismaticJoint*>(m_world->CreateJoint(&pjd));
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Keys: (l) limits, (m) motors, (s) speed");
        m_textLine += 15;
        // The joint stores an impulse; the step rate turns it into a force.
        float32 force = m_slider->GetMotorForce(settings->hz);
        m_debugDraw.DrawString(5, m_textLine, "Motor Force = %4.0f", force);
        m_textLine += 15;
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'l':
            ToggleLimit(m_slider);
            break;
        case 'm':
            ToggleMotor(m_slider);
            break;
        case 's':
            // Reverses the stored speed, also while the motor is off.
            m_slider->SetMotorSpeed(-m_slider->GetMotorSpeed());
            break;
        }
    }

    static Test* Create() { return new Prismatic; }

    // Owned by the world; destroying either body also destroys the joint.
    b2PrismaticJoint* m_slider;
};
