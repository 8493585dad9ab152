// Gear joints couple revolute and prismatic joints: wheels of radius 1 and 2 and a rack.
#pragma once

#include "scenes/scene_helpers.h"

class Gears : public Test
{
public:
    Gears()
    {
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        AddEdge(ground, b2Vec2(50.0f, 0.0f), b2Vec2(-50.0f, 0.0f));

        BuildPlanetTrain();
        BuildWheelsAndRack(ground);
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);

        float32 ratio = m_wheelGear->GetRatio();
        float32 value = m_smallWheelHinge->GetJointAngle() + ratio * m_largeWheelHinge->GetJointAngle();
        m_debugDraw.DrawString(5, m_textLine, "theta1 + %4.2f * theta2 = %4.2f", ratio, value);
        m_textLine += 15;

        ratio = m_rackGear->GetRatio();
        value = m_largeWheelHinge->GetJointAngle() + ratio * m_rackSlide->GetJointTranslation();
        m_debugDraw.DrawString(5, m_textLine, "theta2 + %4.2f * delta = %4.2f", ratio, value);
        m_textLine += 15;
    }

    // No keys.
    void Keyboard(unsigned char key) override { B2_NOT_USED(key); }

    static Test* Create() { return new Gears; }

    b2RevoluteJoint* m_smallWheelHinge;
    b2RevoluteJoint* m_largeWheelHinge;
    b2PrismaticJoint* m_rackSlide;
    b2GearJoint* m_wheelGear;
    b2GearJoint* m_rackGear;

private:
    // A fixed disc of radius 1 at (10, 9) with an arm hanging from its
    // centre; a disc of radius 2 turns at the arm's lower hinge, geared to
    // the fixed disc so that it rolls round it when the arm swings.
    void BuildPlanetTrain()
    {
        const float32 sunRadius = 1.0f, planetRadius = 2.0f;

        b2BodyDef bd;
        bd.position.Set(10.0f, 9.0f);
        b2Body* sun = m_world->CreateBody(&bd);
        AddCircle(sun, sunRadius, 5.0f);

        b2Body* arm = CreateDynamicBody(m_world, b2Vec2(10.0f, 8.0f));
        AddBox(arm, 0.5f, 5.0f, 5.0f);

        b2Body* planet = CreateDynamicBody(m_world, b2Vec2(10.0f, 6.0f));
        AddCircle(planet, planetRadius, 5.0f);

        // The arm's hinge on the fixed disc. A gear needs body B of each
        // joint it couples to be dynamic, so this joint runs from the disc
        // to the arm rather than from the arm to the disc. Its angle is then
        // the negative of the reversed joint's, so the gear's ratio is
        // negated too: the coupling is the same.
        b2RevoluteJointDef armOnSun;
        armOnSun.Initialize(sun, arm, b2Vec2(10.0f, 9.0f));
        b2Joint* armHinge = m_world->CreateJoint(&armOnSun);

        b2RevoluteJointDef planetOnArm;
        planetOnArm.Initialize(arm, planet, b2Vec2(10.0f, 6.0f));
        b2Joint* planetHinge = m_world->CreateJoint(&planetOnArm);

        b2GearJointDef gear;
        gear.bodyA = sun;
        gear.bodyB = planet;
        gear.joint1 = armHinge;
        gear.joint2 = planetHinge;
        gear.ratio = -planetRadius / sunRadius;
        // The gear's bodies are the fixed disc and the planet, as they were
        // before the hinge was swapped: the bridge keeps them from colliding.
        compat::CreateGearJoint(m_world, gear);
    }

    // Two wheels of radius 1 and 2 side by side on hinges, and a rack that
    // slides up and down beside the large wheel within 5 of its start.
    void BuildWheelsAndRack(b2Body* ground)
    {
        const float32 smallRadius = 1.0f, largeRadius = 2.0f;

        b2Body* smallWheel = CreateDynamicBody(m_world, b2Vec2(-3.0f, 12.0f));
        AddCircle(smallWheel, smallRadius, 5.0f);
        b2RevoluteJointDef smallHinge;
        smallHinge.bodyA = ground;
        smallHinge.bodyB = smallWheel;
        smallHinge.localAnchorA = ground->GetLocalPoint(smallWheel->GetPosition());
        smallHinge.localAnchorB = smallWheel->GetLocalPoint(smallWheel->GetPosition());
        smallHinge.referenceAngle = smallWheel->GetAngle() - ground->GetAngle();
        m_smallWheelHinge = static_cast<b2RevoluteJoint*>(m_world->CreateJoint(&smallHinge));

        b2Body* largeWheel = CreateDynamicBody(m_world, b2Vec2(0.0f, 12.0f));
        AddCircle(largeWheel, largeRadius, 5.0f);
        b2RevoluteJointDef largeHinge;
        largeHinge.Initialize(ground, largeWheel, largeWheel->GetPosition());
        m_largeWheelHinge = static_cast<b2RevoluteJoint*>(m_world->CreateJoint(&largeHinge));

        b2Body* rack = CreateDynamicBody(m_world, b2Vec2(2.5f, 12.0f));
        AddBox(rack, 0.5f, 5.0f, 5.0f);
        b2PrismaticJointDef slide;
        slide.Initialize(ground, rack, rack->GetPosition(), b2Vec2(0.0f, 1.0f));
        slide.lowerTranslation = -5.0f;
        slide.upperTranslation = 5.0f;
        slide.enableLimit = true;
        m_rackSlide = static_cast<b2PrismaticJoint*>(m_world->CreateJoint(&slide));

        b2GearJointDef wheelGear;
        wheelGear.bodyA = smallWheel;
        wheelGear.bodyB = largeWheel;
        wheelGear.joint1 = m_smallWheelHinge;
        wheelGear.joint2 = m_largeWheelHinge;
        wheelGear.ratio = largeRadius / smallRadius;
        m_wheelGear = static_cast<b2GearJoint*>(m_world->CreateJoint(&wheelGear));

        b2GearJointDef rackGear;
        rackGear.bodyA = largeWheel;
        rackGear.bodyB = rack;
        rackGear.joint1 = m_largeWheelHinge;
        rackGear.joint2 = m_rackSlide;
        rackGear.ratio = -1.0f / largeRadius;
        m_rackGear = static_cast<b2GearJoint*>(m_world->CreateJoint(&rackGear));
    }
};
