// Four boxes held by eight soft springs to the ground and to each other; the
// user deletes boxes (b) and springs (j).
#pragma once

#include "scenes/scene_helpers.h"

class Web : public Test
{
public:
    enum
    {
        e_nodeCount = 4,
        e_linkCount = 8
    };

    Web()
    {
        b2Body* ground = CreateFloor(m_world);

        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        const b2Vec2 nodePositions[e_nodeCount] = {
            b2Vec2(-5.0f, 5.0f), b2Vec2(5.0f, 5.0f), b2Vec2(5.0f, 15.0f), b2Vec2(-5.0f, 15.0f)};
        for (int32 i = 0; i < e_nodeCount; ++i) {
            m_nodes[i] = CreateDynamicBody(m_world, nodePositions[i]);
            m_nodes[i]->CreateFixture(&box, 5.0f);
        }

        // Four springs to the ground corners, then four round the square.
        struct Link
        {
            b2Body* bodyA;
            b2Vec2 localAnchorA;
            b2Body* bodyB;
            b2Vec2 localAnchorB;
        };
        const Link links[e_linkCount] = {
            {ground, b2Vec2(-10.0f, 0.0f), m_nodes[0], b2Vec2(-0.5f, -0.5f)},
            {ground, b2Vec2(10.0f, 0.0f), m_nodes[1], b2Vec2(0.5f, -0.5f)},
            {ground, b2Vec2(10.0f, 20.0f), m_nodes[2], b2Vec2(0.5f, 0.5f)},
            {ground, b2Vec2(-10.0f, 20.0f), m_nodes[3], b2Vec2(-0.5f, 0.5f)},
            {m_nodes[0], b2Vec2(0.5f, 0.0f), m_nodes[1], b2Vec2(-0.5f, 0.0f)},
            {m_nodes[1], b2Vec2(0.0f, 0.5f), m_nodes[2], b2Vec2(0.0f, -0.5f)},
            {m_nodes[2], b2Vec2(-0.5f, 0.0f), m_nodes[3], b2Vec2(0.5f, 0.0f)},
            {m_nodes[3], b2Vec2(0.0f, -0.5f), m_nodes[0], b2Vec2(0.0f, 0.5f)},
        };

        b2DistanceJointDef jd;
        for (int32 i = 0; i < e_linkCount; ++i) {
            jd.bodyA = links[i].bodyA;
            jd.bodyB = links[i].bodyB;
            jd.localAnchorA = links[i].localAnchorA;
            jd.localAnchorB = links[i].localAnchorB;
            // Each spring starts at rest.
            b2Vec2 d = jd.bodyB->GetWorldPoint(jd.localAnchorB) - jd.bodyA->GetWorldPoint(jd.localAnchorA);
            jd.length = d.Length();
            // The stiffness depends on the bodies' masses, so every link is tuned anew.
            compat::SetSpring(jd, 2.0f, 0.0f);
            m_links[i] = m_world->CreateJoint(&jd);
        }
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "This demonstrates a soft distance joint.");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Press: (b) to delete a body, (j) to delete a joint");
        m_textLine += 15;
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'b':
            DeleteFirstNode();
            break;
        case 'j':
            DeleteFirstLink();
            break;
        }
    }

    // The world drops a deleted node's springs without telling the caller of
    // DestroyBody; this forgets them.
    void JointDestroyed(b2Joint* joint) override
    {
        for (b2Joint*& link : m_links) {
            if (link == joint) {
                link = nullptr;
                break;
            }
        }
    }

    static Test* Create() { return new Web; }

    b2Body* m_nodes[e_nodeCount];
    b2Joint* m_links[e_linkCount];

private:
    void DeleteFirstNode()
    {
        for (b2Body*& node : m_nodes) {
            if (node) {
                m_world->DestroyBody(node);
                node = nullptr;
                return;
            }
        }
    }

    // An explicit DestroyJoint does not reach JointDestroyed, so the entry is
    // cleared here.
    void DeleteFirstLink()
    {
        for (b2Joint*& link : m_links) {
            if (link) {
                m_world->DestroyJoint(link);
                link = nullptr;
                return;
            }
        }
    }
};
