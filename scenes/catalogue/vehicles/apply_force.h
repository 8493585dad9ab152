// A rocket pushed by a forward force and steering torques in a gravity-free box, among boxes held back by friction.
#pragma once

#include "scenes/scene_helpers.h"

#include <cmath>

class ApplyForce : public Test
{
public:
    ApplyForce()
    {
        m_world->SetGravity(b2Vec2(0.0f, 0.0f));
        BuildBox();
        BuildRocket();
        ScatterBoxes();
    }

    // Each key event pushes once; the force or torque acts in the next step.
    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'w': {
            b2Vec2 f = m_rocket->GetWorldVector(b2Vec2(0.0f, -200.0f));
            b2Vec2 p = m_rocket->GetWorldPoint(b2Vec2(0.0f, 2.0f));
            m_rocket->ApplyForce(f, p, true);
            break;
        }
        case 'a': m_rocket->ApplyTorque(50.0f, true); break;
        case 'd': m_rocket->ApplyTorque(-50.0f, true); break;
        default: break;
        }
    }

    static Test* Create() { return new ApplyForce; }

    b2Body* m_rocket;

private:
    // A bouncing box from x = -20 to 20 and y = 0 to 40.
    void BuildBox()
    {
        b2BodyDef bd;
        bd.position.Set(0.0f, 20.0f);
        m_ground = m_world->CreateBody(&bd);

        b2FixtureDef fd;
        fd.density = 0.0f;
        fd.restitution = 0.4f;
        AddEdge(m_ground, b2Vec2(-20.0f, -20.0f), b2Vec2(-20.0f, 20.0f), fd);
        AddEdge(m_ground, b2Vec2(20.0f, -20.0f), b2Vec2(20.0f, 20.0f), fd);
        AddEdge(m_ground, b2Vec2(-20.0f, 20.0f), b2Vec2(20.0f, 20.0f), fd);
        AddEdge(m_ground, b2Vec2(-20.0f, -20.0f), b2Vec2(20.0f, -20.0f), fd);
    }

    // Two triangles meeting at the body origin, opening upwards like a V;
    // the body starts turned upside down.
    void BuildRocket()
    {
        const b2Vec2 right[3] = {b2Vec2(0.0f, 0.0f), b2Vec2(0.8945192f, 1.7888083f), b2Vec2(5.751848e-05f, 1.118034f)};
        const b2Vec2 left[3] = {b2Vec2(-0.8945192f, 1.7888083f), b2Vec2(0.0f, 0.0f),
                                b2Vec2(-5.751848e-05f, 1.118034f)};
        b2PolygonShape poly1, poly2;
        poly1.Set(right, 3);
        poly2.Set(left, 3);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0.0f, 2.0f);
        bd.angle = b2_pi;
        bd.linearDamping = 0.1f;
        bd.angularDamping = 5.0f;
        bd.allowSleep = false;
        m_rocket = m_world->CreateBody(&bd);

        b2FixtureDef fd;
        fd.friction = 0.2f;
        fd.shape = &poly1;
        fd.density = 4.0f;
        m_rocket->CreateFixture(&fd);
        fd.shape = &poly2;
        fd.density = 2.0f;
        m_rocket->CreateFixture(&fd);
    }

    // Ten boxes that slide and spin as if on a rough table seen from above:
    // a friction joint to the ground holds each back by its weight.
    void ScatterBoxes()
    {
        const float32 gravity = 10.0f;
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1.0f;
        fd.friction = 0.3f;

        for (int32 i = 0; i < 10; ++i) {
            b2Body* body = CreateDynamicBody(m_world, b2Vec2(0.0f, 5.0f + 1.54f * i));
            body->CreateFixture(&fd);

            float32 mass = body->GetMass();
            float32 radius = std::sqrt(2.0f * body->GetInertia() / mass);

            b2FrictionJointDef jd;
            jd.bodyA = m_ground;
            jd.bodyB = body;
            jd.localAnchorA.SetZero();
            jd.localAnchorB.SetZero();
            jd.collideConnected = true;
            jd.maxForce = mass * gravity;
            jd.maxTorque = mass * radius * gravity;
            m_world->CreateJoint(&jd);
        }
    }

    b2Body* m_ground;
};
