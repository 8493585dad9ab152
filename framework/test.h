// The scene base class and the framework's world callbacks.
#pragma once

#include "physics/compat.h"
#include "framework/debug_draw.h"
#include "framework/settings.h"

#include <cstdlib>

class Test;

// Scenes' random numbers: one rand() call each, from the C library's single
// process-wide stream, which the framework never seeds.
#define RAND_LIMIT 32767

inline float32 RandomSigned()
{
    float32 r = float32(rand() & RAND_LIMIT) / RAND_LIMIT;
    return 2.0f * r - 1.0f;
}

inline float32 RandomInRange(float32 lo, float32 hi)
{
    float32 r = float32(rand() & RAND_LIMIT) / RAND_LIMIT;
    return (hi - lo) * r + lo;
}

// Reports joints the world destroys implicitly back to the scene.
class DestructionListener : public b2DestructionListener
{
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override { B2_NOT_USED(fixture); }

    Test* owner = nullptr;
};

const int32 k_maxContactPoints = 2048;

struct ContactPoint
{
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    b2Vec2 normal;
    b2Vec2 position;
    b2PointState state;
    float32 normalImpulse;
    float32 tangentImpulse;
};

// Picks the first dynamic fixture that contains a point.
class QueryCallback : public b2QueryCallback
{
public:
    explicit QueryCallback(const b2Vec2& point) : m_point(point), m_fixture(nullptr) {}
    bool ReportFixture(b2Fixture* fixture) override;

    b2Vec2 m_point;
    b2Fixture* m_fixture;
};

class Test : public b2ContactListener
{
public:
    Test();
    virtual ~Test();

    void BeginContact(b2Contact* contact) override { B2_NOT_USED(contact); }
    void EndContact(b2Contact* contact) override { B2_NOT_USED(contact); }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    using b2ContactListener::PostSolve;

    virtual void Step(Settings* settings);
    virtual void Keyboard(unsigned char key) { B2_NOT_USED(key); }
    virtual void KeyboardUp(unsigned char key) { B2_NOT_USED(key); }
    virtual void MouseDown(const b2Vec2& p);
    virtual void MouseUp(const b2Vec2& p);
    // Called when the world destroys a joint other than the mouse joint
    // because one of its bodies was destroyed.
    virtual void JointDestroyed(b2Joint* joint) { B2_NOT_USED(joint); }
    virtual void PostSolve(const b2Contact* contact, const b2ContactImpulse* impulse)
    {
        B2_NOT_USED(contact);
        B2_NOT_USED(impulse);
    }

    // The scene's title, the last of a frame's drawing: it also draws what
    // the drawing target still holds back.
    void DrawTitle(int x, int y, const char* title);
    void ShiftMouseDown(const b2Vec2& p);
    void MouseMove(const b2Vec2& p);
    void LaunchBomb();
    void LaunchBomb(const b2Vec2& position, const b2Vec2& velocity);
    void SpawnBomb(const b2Vec2& worldPt);
    void CompleteBombSpawn(const b2Vec2& p);

    b2Body* m_groundBody;
    ContactPoint m_points[k_maxContactPoints];
    int32 m_pointCount;
    DestructionListener m_destructionListener;
    DebugDraw m_debugDraw;
    int32 m_textLine;
    b2World* m_world;
    b2Body* m_bomb;
    b2MouseJoint* m_mouseJoint;
    b2Vec2 m_bombSpawnPoint;
    bool m_bombSpawning;
    b2Vec2 m_mouseWorld;
    int32 m_stepCount;
    b2Profile m_maxProfile;
    b2Profile m_totalProfile;

private:
    // Overlay blocks of Step (overlay.cpp).
    void DrawStatistics();
    void UpdateProfile(const b2Profile& p);
    void DrawProfile(const b2Profile& p);
    void DrawContactPoints(const Settings* settings);
    void DrawPauseLine();
    void DrawPointerMarkers();
};

// The height of the first overlay line, where the title's line ends.
const int32 k_firstTextLine = 30;

// The scene's part of one frame, as the shell and every headless run take
// it: the text line back at the top, then the scene's own Step.
void StepSceneFrame(Test* scene, Settings* settings);
