// A chain of links ending in a heavy box, held by a rope joint that key j removes and restores.
#pragma once

#include "scenes/scene_helpers.h"

class RopeJoint : public Test
{
public:
    RopeJoint()
    {
        b2Body* ground = CreateFloor(m_world);
        b2Body* heavyBox = BuildChain(ground);

        // The rope reaches from the chain's fixed end to the heavy box's
        // centre, a hundredth longer than the chain.
        m_tetherDef.localAnchorA.Set(0.0f, k_chainY);
        m_tetherDef.localAnchorB.SetZero();
        m_tetherDef.maxLength = float32(k_chainLength - 1) + 0.01f;
        m_tetherDef.bodyA = ground;
        m_tetherDef.bodyB = heavyBox;
        m_tether = compat::CreateRopeJoint(m_world, m_tetherDef);
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Press (j) to toggle the rope joint.");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, m_tether ? "Rope ON" : "Rope OFF");
        m_textLine += 15;
    }

    void Keyboard(unsigned char key) override
    {
        if (key != 'j')
            return;
        if (m_tether) {
            m_world->DestroyJoint(m_tether);
            m_tether = nullptr;
        } else {
            m_tether = compat::CreateRopeJoint(m_world, m_tetherDef);
        }
    }

    static Test* Create() { return new RopeJoint; }

    b2RopeJointDef m_tetherDef;
    b2Joint* m_tether;

private:
    static constexpr int32 k_chainLength = 10;
    static constexpr float32 k_chainY = 15.0f;

    // Nine unit links hinged end to end from (0, 15) to the right, then a
    // heavy box hinged at its centre to the last link. The links ignore
    // category 2, the heavy box's, so they never collide with it; the box
    // still collides with the floor. Returns the heavy box.
    b2Body* BuildChain(b2Body* ground)
    {
        b2PolygonShape link;
        link.SetAsBox(0.5f, 0.125f);
        b2PolygonShape heavy;
        heavy.SetAsBox(1.5f, 1.5f);

        b2FixtureDef fd;
        fd.shape = &link;
        fd.density = 20.0f;
        fd.friction = 0.2f;
        fd.filter.categoryBits = 0x0001;
        fd.filter.maskBits = 0xFFFD; // every category but 0x0002

        b2Body* previous = ground;
        for (int32 i = 0; i < k_chainLength; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(0.5f + i, k_chainY);
            if (i == k_chainLength - 1) {
                fd.shape = &heavy;
                fd.density = 100.0f;
                fd.filter.categoryBits = 0x0002;
                bd.position.Set(float32(i), k_chainY);
                bd.angularDamping = 0.4f;
            }
            b2Body* body = m_world->CreateBody(&bd);
            body->CreateFixture(&fd);

            b2RevoluteJointDef jd;
            jd.Initialize(previous, body, b2Vec2(float32(i), k_chainY));
            m_world->CreateJoint(&jd);
            previous = body;
        }
        return previous;
    }
};
