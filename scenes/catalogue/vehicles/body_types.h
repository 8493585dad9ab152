// A platform on a strut whose body type d, s and k switch at run time; kinematic, it patrols between x = -10 and 10.
#pragma once

#include "scenes/scene_helpers.h"

class BodyTypes : public Test
{
public:
    BodyTypes()
    {
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        AddEdge(ground, b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f));

        m_strut = CreateDynamicBody(m_world, b2Vec2(0.0f, 3.0f));
        b2PolygonShape strut;
        strut.SetAsBox(0.5f, 2.0f);
        m_strut->CreateFixture(&strut, 2.0f);

        // An 8 by 1 bar from body x = 0 to 8: world x = -4 to 4 at height 5.
        m_slidingPlatform = CreateDynamicBody(m_world, b2Vec2(-4.0f, 5.0f));
        b2PolygonShape bar;
        bar.SetAsBox(0.5f, 4.0f, b2Vec2(4.0f, 0.0f), 0.5f * b2_pi);
        b2FixtureDef fd;
        fd.shape = &bar;
        fd.density = 2.0f;
        fd.friction = 0.6f;
        m_slidingPlatform->CreateFixture(&fd);

        // A motor at rest is rotational friction between strut and platform.
        b2RevoluteJointDef rjd;
        rjd.Initialize(m_strut, m_slidingPlatform, b2Vec2(0.0f, 5.0f));
        rjd.enableMotor = true;
        rjd.motorSpeed = 0.0f;
        rjd.maxMotorTorque = 50.0f;
        m_world->CreateJoint(&rjd);

        b2PrismaticJointDef pjd;
        pjd.Initialize(ground, m_slidingPlatform, b2Vec2(0.0f, 5.0f), b2Vec2(1.0f, 0.0f));
        pjd.enableMotor = true;
        pjd.motorSpeed = 0.0f;
        pjd.maxMotorForce = 1000.0f;
        pjd.enableLimit = true;
        pjd.lowerTranslation = -10.0f;
        pjd.upperTranslation = 10.0f;
        m_world->CreateJoint(&pjd);

        m_platformSpeed = 3.0f;

        b2Body* payload = CreateDynamicBody(m_world, b2Vec2(0.0f, 8.0f));
        b2PolygonShape box;
        box.SetAsBox(0.75f, 0.75f);
        fd.shape = &box; // same density and friction as the platform
        payload->CreateFixture(&fd);
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'd': m_slidingPlatform->SetType(b2_dynamicBody); break;
        case 's': m_slidingPlatform->SetType(b2_staticBody); break;
        case 'k':
            m_slidingPlatform->SetType(b2_kinematicBody);
            m_slidingPlatform->SetLinearVelocity(b2Vec2(-m_platformSpeed, 0.0f));
            m_slidingPlatform->SetAngularVelocity(0.0f);
            break;
        default: break;
        }
    }

    void Step(Settings* settings) override
    {
        if (m_slidingPlatform->GetType() == b2_kinematicBody)
            Patrol();
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Keys: (d) dynamic, (s) static, (k) kinematic");
        m_textLine += 15;
    }

    static Test* Create() { return new BodyTypes; }

    b2Body* m_strut;
    b2Body* m_slidingPlatform;
    float32 m_platformSpeed;

private:
    // Turns back only while moving outward past a bound, so a platform
    // beyond a bound that is already coming back is left alone.
    void Patrol()
    {
        b2Vec2 p = m_slidingPlatform->GetPosition();
        b2Vec2 v = m_slidingPlatform->GetLinearVelocity();
        if ((p.x < -10.0f && v.x < 0.0f) || (p.x > 10.0f && v.x > 0.0f)) {
            v.x = -v.x;
            m_slidingPlatform->SetLinearVelocity(v);
        }
    }
};
