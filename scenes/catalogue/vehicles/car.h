// A car on sprung, motor-driven wheels over hills, a teeter, a bridge and boxes, the camera following it.
#pragma once

#include "scenes/scene_helpers.h"

#include <algorithm>

// Builds a driving course along +x, then a car at its start, and steers the car only through the
// motor and springs of its wheel joints. The constructor sets the spring and speed values first,
// because the joints are created from them, and passes one static ground body to the course,
// teeter and bridge. Keys change joint settings between steps, and each step centres the view on
// the chassis. The builders share fixed x positions, so lengthening one section means moving what
// stands on or after it.
class Car : public Test
{
public:
    Car()
    {
        m_springHz = 4.0f;
        m_springDampingRatio = 0.7f;
        m_driveSpeed = 50.0f;

        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        BuildCourse(ground);
        BuildTeeter(ground);
        BuildBridge(ground);
        BuildBoxes();
        BuildCar();
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        // A positive speed turns the wheel counter-clockwise, which rolls the car left. At 50
        // rad/s and radius 0.4 the rim moves at 20 units per second.
        case 'a': m_rearSpring->SetMotorSpeed(m_driveSpeed); break;
        // The motor stays enabled at speed 0, so it resists turning with its full torque and
        // brakes instead of letting the wheel coast.
        case 's': m_rearSpring->SetMotorSpeed(0.0f); break;
        case 'd': m_rearSpring->SetMotorSpeed(-m_driveSpeed); break;
        // Clamped so the frequency never goes negative: from 4, four presses reach 0 and further
        // ones stay there.
        case 'q': SetSpringHz(std::max(0.0f, m_springHz - 1.0f)); break;
        case 'e': SetSpringHz(m_springHz + 1.0f); break;
        default: break;
        }
    }

    void Step(Settings* settings) override
    {
        m_debugDraw.DrawString(5, m_textLine, "Keys: left = a, brake = s, right = d, hz down = q, hz up = e");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "frequency = %g hz, damping ratio = %g", m_springHz,
                               m_springDampingRatio);
        m_textLine += 15;

        // Set before the step, so the view follows the car also while paused.
        settings->viewCenter.x = m_chassis->GetPosition().x;
        Test::Step(settings);
    }

    static Test* Create() { return new Car; }

    // The world owns these bodies and joints; the pointers are unset until BuildCar has run.
    b2Body* m_chassis;
    b2Body* m_rearWheel;
    b2Body* m_frontWheel;
    float m_springHz;
    float m_springDampingRatio;
    float m_driveSpeed;
    b2WheelJoint* m_rearSpring;
    b2WheelJoint* m_frontSpring;

private:
    // A flat start, two rounds of hills, a gap for the bridge, a ramp and a
    // wall at the far end.
    void BuildCourse(b2Body* ground)
    {
        b2FixtureDef fd;
        fd.density = 0.0f;
        fd.friction = 0.6f;

        AddEdge(ground, b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f), fd);

        // End heights of successive edges, each 5 long. The list ends at 0, so the second round
        // joins on level and the road after it starts at height 0. Twenty edges take x from 20 to
        // 120.
        const float32 hs[10] = {0.25f, 1.0f, 4.0f, 0.0f, 0.0f, -1.0f, -2.0f, -2.0f, -1.25f, 0.0f};
        float32 x = 20.0f, y1 = 0.0f;
        const float32 dx = 5.0f;
        for (int32 round = 0; round < 2; ++round) {
            for (float32 y2 : hs) {
                AddEdge(ground, b2Vec2(x, y1), b2Vec2(x + dx, y2), fd);
                y1 = y2;
                x += dx;
            }
        }

        AddEdge(ground, b2Vec2(x, 0.0f), b2Vec2(x + 40.0f, 0.0f), fd);
        x += 80.0f; // the bridge spans the gap left here
        AddEdge(ground, b2Vec2(x, 0.0f), b2Vec2(x + 40.0f, 0.0f), fd);
        x += 40.0f;
        AddEdge(ground, b2Vec2(x, 0.0f), b2Vec2(x + 10.0f, 5.0f), fd);
        // The ramp covers only 10 of these 20, which leaves a gap from x = 250 to 260 to jump.
        x += 20.0f;
        AddEdge(ground, b2Vec2(x, 0.0f), b2Vec2(x + 40.0f, 0.0f), fd);
        x += 40.0f;
        AddEdge(ground, b2Vec2(x, 0.0f), b2Vec2(x, 20.0f), fd);
    }

    // A plank on a limited hinge, set rocking at the start.
    void BuildTeeter(b2Body* ground)
    {
        b2Body* teeter = CreateDynamicBody(m_world, b2Vec2(140.0f, 1.0f));
        b2PolygonShape box;
        box.SetAsBox(10.0f, 0.25f);
        teeter->CreateFixture(&box, 1.0f);

        // By default jointed bodies do not collide, so the floor edges, which belong to ground,
        // never stop the plank. The 8 degree limit does: at full tilt the plank's end is about 10
        // * sin(8°) = 1.39 below the hinge, under floor level.
        b2RevoluteJointDef jd;
        jd.Initialize(ground, teeter, teeter->GetPosition());
        jd.lowerAngle = -8.0f * b2_pi / 180.0f;
        jd.upperAngle = 8.0f * b2_pi / 180.0f;
        jd.enableLimit = true;
        m_world->CreateJoint(&jd);

        // The plank's inertia is about 333, so this starts it turning counter-clockwise at roughly
        // 0.3 rad/s.
        teeter->ApplyAngularImpulse(100.0f, true);
    }

    // Twenty planks hinged end to end across the gap from x = 160 to 200.
    void BuildBridge(b2Body* ground)
    {
        const int32 planks = 20;
        b2PolygonShape shape;
        shape.SetAsBox(1.0f, 0.125f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.0f;
        fd.friction = 0.6f;

        b2RevoluteJointDef jd;
        b2Body* previous = ground;
        for (int32 i = 0; i < planks; ++i) {
            // Each plank is 2 long and its centre lies half its thickness below 0, so the tops are
            // flush with the road. The hinge sits at the plank's left end: plank 0 spans 160 to
            // 162 and hangs from the ground at 160.
            b2Body* plank = CreateDynamicBody(m_world, b2Vec2(161.0f + 2.0f * i, -0.125f));
            plank->CreateFixture(&fd);
            jd.Initialize(previous, plank, b2Vec2(160.0f + 2.0f * i, -0.125f));
            m_world->CreateJoint(&jd);
            previous = plank;
        }
        // The 21st hinge ties the last plank to the far side at x = 200; without it the bridge
        // would hang from one end.
        jd.Initialize(previous, ground, b2Vec2(160.0f + 2.0f * planks, -0.125f));
        m_world->CreateJoint(&jd);
    }

    void BuildBoxes()
    {
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        // Centres run from 0.5 to 4.5, so the unit boxes start exactly stacked on the flat stretch
        // before the ramp.
        for (int32 i = 0; i < 5; ++i) {
            b2Body* body = CreateDynamicBody(m_world, b2Vec2(230.0f, 0.5f + i));
            body->CreateFixture(&box, 0.5f);
        }
    }

    void BuildCar()
    {
        const b2Vec2 outline[6] = {b2Vec2(-1.5f, -0.5f), b2Vec2(1.5f, -0.5f),   b2Vec2(1.5f, 0.0f),
                                   b2Vec2(0.0f, 0.9f),   b2Vec2(-1.15f, 0.9f), b2Vec2(-1.5f, 0.2f)};
        b2PolygonShape chassis;
        chassis.Set(outline, 6);
        // The chassis must exist before the wheel joints, which attach to it.
        m_chassis = CreateDynamicBody(m_world, b2Vec2(0.0f, 1.0f));
        m_chassis->CreateFixture(&chassis, 1.0f);

        b2CircleShape circle;
        circle.m_radius = 0.4f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.friction = 0.9f;
        m_rearWheel = CreateDynamicBody(m_world, b2Vec2(-1.0f, 0.35f));
        m_rearWheel->CreateFixture(&fd);
        m_frontWheel = CreateDynamicBody(m_world, b2Vec2(1.0f, 0.4f));
        m_frontWheel->CreateFixture(&fd);

        // Only the rear wheel is driven; the front one rolls freely.
        m_rearSpring = CreateWheelJoint(m_rearWheel, 20.0f, true);
        m_frontSpring = CreateWheelJoint(m_frontWheel, 10.0f, false);
    }

    b2WheelJoint* CreateWheelJoint(b2Body* wheel, float32 maxMotorTorque, bool enableMotor)
    {
        b2WheelJointDef jd;
        // The anchor is the wheel's centre, so the wheel spins about itself. The axis is stored
        // relative to the chassis, so the suspension tilts with the car. The joint also keeps
        // wheel and chassis from colliding, which matters because their shapes overlap.
        jd.Initialize(m_chassis, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
        jd.motorSpeed = 0.0f;
        jd.maxMotorTorque = maxMotorTorque;
        jd.enableMotor = enableMotor;
        compat::SetSpring(jd, m_springHz, m_springDampingRatio);
        // The cast holds because the world creates the joint type that the definition names.
        return static_cast<b2WheelJoint*>(m_world->CreateJoint(&jd));
    }

    // Both wheels always carry the same suspension frequency.
    void SetSpringHz(float32 hz)
    {
        m_springHz = hz;
        compat::SetSpringFrequency(m_rearSpring, m_springHz, m_springDampingRatio);
        compat::SetSpringFrequency(m_frontSpring, m_springHz, m_springDampingRatio);
    }
};
