// Building blocks shared by the tutorial scenes.
#pragma once

#include "scenes/scene_helpers.h"

// Held-key bit sets of the tutorial scenes that steer with a/d/w/s:
// Keyboard sets a bit, KeyboardUp clears it.
enum TutorialKeyBit
{
    keyLeftBit = 1,  // 'a'
    keyRightBit = 2, // 'd'
    keyUpBit = 4,    // 'w'
    keyDownBit = 8,  // 's'
};

// The bit a/d/w/s stands for, or 0 for any other key.
inline int TutorialKeyBitFor(unsigned char key)
{
    switch (key) {
    case 'a':
        return keyLeftBit;
    case 'd':
        return keyRightBit;
    case 'w':
        return keyUpBit;
    case 's':
        return keyDownBit;
    default:
        return 0;
    }
}

// Launch speeds grow by 2 % a key press. They stop at 1e15 m/s, far beyond
// anything the solver can use (it moves a body at most 2 units a step): near
// the float's limit the speed, or the square the arrows' drag takes of it,
// overflows and a launch fills the world with NaNs.
const float32 kMaxLaunchSpeed = 1e15f;

inline float32 FasterLaunchSpeed(float32 speed)
{
    return b2Min(1.02f * speed, b2Max(speed, kMaxLaunchSpeed));
}

// The aiming wheel of the launching scenes: a dynamic circle of radius 2
// (density 1) pinned to the ground body at its centre, whose motor (speed 0,
// torque 250) holds the aim while the user turns it with the mouse.
inline b2Body* CreateLauncherWheel(b2World* world, b2Body* ground, const b2Vec2& centre, float32 friction)
{
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position = centre;
    b2Body* wheel = world->CreateBody(&bodyDef);

    b2CircleShape circle;
    circle.m_radius = 2.0f;
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &circle;
    fixtureDef.density = 1.0f;
    fixtureDef.friction = friction;
    wheel->CreateFixture(&fixtureDef);

    b2RevoluteJointDef jointDef;
    jointDef.bodyA = ground;
    jointDef.bodyB = wheel;
    jointDef.localAnchorA = centre;
    jointDef.localAnchorB.SetZero();
    jointDef.enableLimit = false;
    jointDef.enableMotor = true;
    jointDef.motorSpeed = 0.0f;
    jointDef.maxMotorTorque = 250.0f;
    jointDef.collideConnected = false;
    world->CreateJoint(&jointDef);
    return wheel;
}
