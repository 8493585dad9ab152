// A chain reaction: a pendulum topples a row of dominos that runs down to a
// seesaw, which tips a bucket of balls through a hanging bar.
#pragma once

#include "scenes/scene_helpers.h"

// Places every part in the constructor and then lets the simulation run without input. The
// positions are worked out against each other, so moving or resizing one part can mean moving its
// neighbours. Bodies are created before the joints that name them, and one hinge definition is
// reused for all the revolute joints.
class Dominos : public Test
{
public:
    enum
    {
        e_dominoCount = 10,
        e_ballCount = 4
    };

    Dominos()
    {
        b2Body* ground = CreateFloor(m_world);

        CreateStaticBox(b2Vec2(-1.5f, 10.0f), 6.0f, 0.25f, 0.0f); // upper shelf

        BoxFixtureDef domino(0.1f, 1.0f, 20.0f, 0.1f);
        // The shelf's top is at 10.25 and a domino is 2 high, so a centre at 11.25 stands it
        // exactly on the shelf.
        for (int32 i = 0; i < e_dominoCount; ++i)
            CreateDynamicBody(m_world, b2Vec2(-6.0f + i, 11.25f))->CreateFixture(&domino.def);

        CreateStaticBox(b2Vec2(1.0f, 6.0f), 7.0f, 0.25f, 0.3f); // tilted shelf
        b2Body* post = CreateStaticBox(b2Vec2(-7.0f, 4.0f), 0.25f, 1.5f, 0.0f);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(-0.9f, 1.0f);
        bd.angle = -0.15f;
        b2Body* seesaw = m_world->CreateBody(&bd);
        b2PolygonShape plank;
        plank.SetAsBox(6.0f, 0.125f);
        seesaw->CreateFixture(&plank, 10.0f);

        // The hinges below let their bodies touch what they hang on.
        b2RevoluteJointDef hinge;
        hinge.collideConnected = true;
        // The pivot lies 1.1 to the left of the plank's centre, so the longer right arm sinks
        // until something loads the left.
        hinge.Initialize(ground, seesaw, b2Vec2(-2.0f, 1.0f));
        m_world->CreateJoint(&hinge);

        b2Body* pendulum = CreateDynamicBody(m_world, b2Vec2(-10.0f, 15.0f));
        b2PolygonShape bob;
        bob.SetAsBox(0.25f, 0.25f);
        pendulum->CreateFixture(&bob, 10.0f);
        // The bob starts level with its pivot and 3 to the left, so it swings down to y = 12, just
        // below the dominos' tops at 12.25.
        hinge.Initialize(post, pendulum, b2Vec2(-7.0f, 15.0f));
        m_world->CreateJoint(&hinge);

        b2Body* bucket = CreateBucket(b2Vec2(6.5f, 3.0f));
        hinge.Initialize(ground, bucket, b2Vec2(6.0f, 2.0f));
        m_world->CreateJoint(&hinge);

        // The lid's underside, 4.1 - 0.1 = 4, meets the top of the bucket walls, 3 + 1 = 4.
        b2Body* lid = CreateDynamicBody(m_world, b2Vec2(6.5f, 4.1f));
        b2PolygonShape lidBox;
        lidBox.SetAsBox(1.0f, 0.1f);
        lid->CreateFixture(&lidBox, 30.0f);
        hinge.Initialize(bucket, lid, b2Vec2(7.5f, 4.0f));
        m_world->CreateJoint(&hinge);

        // The bar's top, 1 + 1 = 2, just touches the bucket's underside, 3 - 0.9 - 0.1 = 2.
        b2Body* bar = CreateDynamicBody(m_world, b2Vec2(7.4f, 1.0f));
        b2PolygonShape barBox;
        barBox.SetAsBox(0.1f, 1.0f);
        bar->CreateFixture(&barBox, 10.0f);
        b2DistanceJointDef rod;
        rod.bodyA = seesaw;
        rod.bodyB = bar;
        rod.localAnchorA.Set(6.0f, 0.0f);
        rod.localAnchorB.Set(0.0f, -1.0f);
        // Measured between the anchors as the bodies now stand, so the rod starts without strain.
        b2Vec2 d = bar->GetWorldPoint(rod.localAnchorB) - seesaw->GetWorldPoint(rod.localAnchorA);
        rod.length = d.Length();
        compat::SetSpring(rod, 0.0f, 0.0f); // rigid at that length
        m_world->CreateJoint(&rod);

        b2CircleShape ball;
        ball.m_radius = 0.2f;
        // Four balls 0.4 wide exactly fill the bucket from x = 5.7 to 7.3 and rest on its floor at
        // y = 2.2.
        for (int32 i = 0; i < e_ballCount; ++i)
            CreateDynamicBody(m_world, b2Vec2(5.9f + 0.4f * i, 2.4f))->CreateFixture(&ball, 10.0f);
    }

    static Test* Create() { return new Dominos; }

private:
    b2Body* CreateStaticBox(const b2Vec2& position, float32 hx, float32 hy, float32 angle)
    {
        b2BodyDef bd;
        bd.position = position;
        b2Body* body = m_world->CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(hx, hy, b2Vec2(0.0f, 0.0f), angle);
        body->CreateFixture(&box, 0.0f);
        return body;
    }

    // A floor and two walls, open at the top.
    b2Body* CreateBucket(const b2Vec2& position)
    {
        b2Body* bucket = CreateDynamicBody(m_world, position);
        b2PolygonShape side;
        b2FixtureDef fd;
        fd.shape = &side;
        fd.density = 10.0f;
        fd.friction = 0.1f;
        // One shape can serve all three sides because CreateFixture clones it.
        side.SetAsBox(1.0f, 0.1f, b2Vec2(0.0f, -0.9f), 0.0f);
        bucket->CreateFixture(&fd);
        side.SetAsBox(0.1f, 1.0f, b2Vec2(-0.9f, 0.0f), 0.0f);
        bucket->CreateFixture(&fd);
        side.SetAsBox(0.1f, 1.0f, b2Vec2(0.9f, 0.0f), 0.0f);
        bucket->CreateFixture(&fd);
        return bucket;
    }
};
