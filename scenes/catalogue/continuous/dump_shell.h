// A two-part telescoping arm hinged inside a closed box, rebuilt from literal
// values the way a world dump writes them; without gravity it waits for a drag.
#pragma once

#include "scenes/scene_helpers.h"

// Builds a static box of four walls and two damped dynamic parts, then links them in a chain: a
// revolute joint pins the inner part to the box, and a prismatic joint lets the outer part slide
// along the inner one. The constructor does all the work and stepping is left to the base class.
// Bodies come before joints because each joint definition needs their pointers. Jointed pairs do
// not collide here, so of the two parts only the outer one meets the walls.
class DumpShell : public Test
{
public:
    DumpShell()
    {
        m_world->SetGravity(b2Vec2(0.0f, 0.0f));

        b2Body** bodies = static_cast<b2Body**>(b2Alloc(int32(3 * sizeof(b2Body*))));
        b2Joint** joints = static_cast<b2Joint**>(b2Alloc(int32(2 * sizeof(b2Joint*))));

        {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(13.043478f, 2.5f);
            bd.linearDamping = 0.5f;
            bd.angularDamping = 0.5f;
            bodies[0] = m_world->CreateBody(&bd);

            const b2Vec2 vs[4] = {b2Vec2(-6.9f, -0.3f), b2Vec2(0.2f, -0.3f), b2Vec2(0.2f, 0.2f),
                                  b2Vec2(-6.9f, 0.2f)};
            AddArmFixture(bodies[0], vs);
        }
        {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(0.84782606f, 2.5f);
            bd.linearDamping = 0.5f;
            bd.angularDamping = 0.5f;
            bodies[1] = m_world->CreateBody(&bd);

            // In world x this part spans about 0.53 to 7.76 and the outer one 6.14 to 13.24. They
            // overlap from the start, and collideConnected = false on their joint keeps them from
            // pushing each other apart.
            const b2Vec2 vs[4] = {b2Vec2(-0.3228f, -0.2957f), b2Vec2(6.8859f, -0.3641f), b2Vec2(6.9076f, 0.3272f),
                                  b2Vec2(-0.3228f, 0.2826f)};
            AddArmFixture(bodies[1], vs);
        }
        {
            b2BodyDef bd;
            bodies[2] = m_world->CreateBody(&bd);

            AddWall(bodies[2], b2Vec2(44.52174f, 16.695652f), b2Vec2(44.52174f, 0.0f));
            AddWall(bodies[2], b2Vec2(0.0f, 16.695652f), b2Vec2(0.0f, 0.0f));
            AddWall(bodies[2], b2Vec2(0.0f, 16.695652f), b2Vec2(44.52174f, 16.695652f));
            AddWall(bodies[2], b2Vec2(0.0f, 0.0f), b2Vec2(44.52174f, 0.0f));
        }
        {
            b2PrismaticJointDef jd;
            jd.bodyA = bodies[1];
            jd.bodyB = bodies[0];
            jd.collideConnected = false;
            jd.localAnchorA.Set(0.0f, 0.0f);
            // 13.043478 - 12.195652 puts this anchor on the inner part's origin, so the
            // translation starts at about 0.
            jd.localAnchorB.Set(-12.195652f, 0.0f);
            jd.localAxisA.Set(-12.195652f, 0.0f); // the joint normalises it
            jd.referenceAngle = 0.0f;
            jd.enableLimit = true;
            // The axis points left, so sliding out to the right counts as negative: up to 20 units
            // out, and no further in than the start.
            jd.lowerTranslation = -20.0f;
            jd.upperTranslation = 0.0f;
            jd.enableMotor = true;
            // Speed 0 with a force cap turns the motor into a brake that resists sliding with at
            // most 10 N.
            jd.motorSpeed = 0.0f;
            jd.maxMotorForce = 10.0f;
            joints[0] = m_world->CreateJoint(&jd);
        }
        {
            b2RevoluteJointDef jd;
            jd.bodyA = bodies[1];
            jd.bodyB = bodies[2];
            jd.collideConnected = false;
            jd.localAnchorA.Set(0.0f, 0.0f);
            jd.localAnchorB.Set(0.84782606f, 2.5f);
            jd.referenceAngle = 0.0f;
            jd.enableLimit = false;
            jd.lowerAngle = 0.0f;
            jd.upperAngle = 0.0f;
            jd.enableMotor = false;
            jd.motorSpeed = 0.0f;
            jd.maxMotorTorque = 0.0f;
            joints[1] = m_world->CreateJoint(&jd);
        }

        // The world owns the bodies and joints; only the pointer arrays are released.
        b2Free(joints);
        b2Free(bodies);
    }

    static Test* Create() { return new DumpShell; }

private:
    // One arm part: friction 1, restitution 0.5, density 10.
    static void AddArmFixture(b2Body* body, const b2Vec2 (&vertices)[4])
    {
        b2PolygonShape shape;
        shape.Set(vertices, 4);
        b2FixtureDef fd;
        fd.friction = 1.0f;
        fd.restitution = 0.5f;
        fd.density = 10.0f;
        fd.shape = &shape;
        body->CreateFixture(&fd);
    }

    // One wall of the box, written field by field as a dump does: a
    // two-sided edge with the polygon skin radius and high friction.
    static void AddWall(b2Body* body, const b2Vec2& v1, const b2Vec2& v2)
    {
        b2EdgeShape shape;
        shape.m_radius = 0.01f;
        shape.m_vertex0.Set(0.0f, 0.0f);
        shape.m_vertex1 = v1;
        shape.m_vertex2 = v2;
        shape.m_vertex3.Set(0.0f, 0.0f);
        shape.m_oneSided = false;
        b2FixtureDef fd;
        // The library mixes friction as a geometric mean, so an arm part of friction 1 gets
        // sqrt(10 * 1), about 3.2, against a wall.
        fd.friction = 10.0f;
        fd.restitution = 0.0f;
        fd.density = 0.0f;
        fd.shape = &shape;
        body->CreateFixture(&fd);
    }
};
