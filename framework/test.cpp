/*
 * Runs one physics scene: it holds a world with a static ground body, steps it once per frame and
 * draws overlays on top. A frame enters through StepSceneFrame, which rewinds the text line and
 * calls Step; Step advances the world and then draws, and DrawTitle ends the frame by flushing.
 * Mouse calls between frames leave their state in m_mouseJoint and m_bombSpawning, which Step
 * reads to draw markers. Box2D can destroy the mouse joint along with its body, so the destruction
 * listener clears that pointer.
 */
#include "framework/test.h"

#include <cstring>

void DestructionListener::SayGoodbye(b2Joint* joint)
{
    // Box2D calls this for joints that go down with a body, such as when a bomb being dragged is
    // replaced. Left in place, the pointer would be used after the joint is freed by MouseMove,
    // MouseUp and DrawPointerMarkers.
    if (owner->m_mouseJoint == joint)
        owner->m_mouseJoint = nullptr;
    else
        owner->JointDestroyed(joint);
}

bool QueryCallback::ReportFixture(b2Fixture* fixture)
{
    b2Body* body = fixture->GetBody();
    if (body->GetType() != b2_dynamicBody)
        return true;
    // The query works on bounding boxes, so a click beside a slanted shape can get this far; the
    // exact test settles it. Returning false ends the query, true goes on to the next fixture.
    if (fixture->TestPoint(m_point)) {
        m_fixture = fixture;
        return false;
    }
    return true;
}

Test::Test()
{
    m_destructionListener.owner = this;
    m_debugDraw.SetFlags(0);

    m_world = new b2World(b2Vec2(0.0f, -10.0f));
    m_bomb = nullptr;
    m_textLine = k_firstTextLine;
    m_mouseJoint = nullptr;
    m_pointCount = 0;

    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    compat::SetDebugDraw(m_world, &m_debugDraw);

    m_bombSpawning = false;
    m_stepCount = 0;

    b2BodyDef bodyDef;
    m_groundBody = m_world->CreateBody(&bodyDef);

    memset(&m_maxProfile, 0, sizeof(b2Profile));
    memset(&m_totalProfile, 0, sizeof(b2Profile));
}

Test::~Test()
{
    compat::DestroyWorld(m_world);
    m_world = nullptr;
}

void StepSceneFrame(Test* scene, Settings* settings)
{
    scene->m_textLine = k_firstTextLine;
    scene->Step(settings);
}

void Test::DrawTitle(int x, int y, const char* title)
{
    // Passed as an argument, not as the format, so a percent sign in a title prints as itself.
    m_debugDraw.DrawString(x, y, "%s", title);
    // The title is the last of a frame's drawing: what the target still holds
    // back is drawn with it.
    m_debugDraw.Flush();
}

void Test::MouseDown(const b2Vec2& p)
{
    m_mouseWorld = p;
    if (m_mouseJoint != nullptr)
        return;

    b2AABB aabb;
    b2Vec2 d(0.001f, 0.001f);
    aabb.lowerBound = p - d;
    aabb.upperBound = p + d;

    QueryCallback callback(p);
    m_world->QueryAABB(&callback, aabb);
    if (callback.m_fixture == nullptr)
        return;

    b2Body* body = callback.m_fixture->GetBody();
    b2MouseJointDef md;
    md.bodyA = m_groundBody;
    md.bodyB = body;
    md.target = p;
    // The limit grows with mass, so heavy bodies can be dragged as readily as light ones: 2 kg
    // allows 2000 N.
    md.maxForce = 1000.0f * body->GetMass();
    md.collideConnected = false;
    compat::SetSpring(md, 5.0f, 0.7f);
    m_mouseJoint = static_cast<b2MouseJoint*>(m_world->CreateJoint(&md));
    // The solver skips sleeping bodies, so a resting one must be woken to feel the joint.
    body->SetAwake(true);
}

void Test::MouseMove(const b2Vec2& p)
{
    m_mouseWorld = p;
    if (m_mouseJoint)
        m_mouseJoint->SetTarget(p);
}

void Test::MouseUp(const b2Vec2& p)
{
    if (m_mouseJoint) {
        // An explicit DestroyJoint does not notify the destruction listener, so the pointer has to
        // be cleared here.
        m_world->DestroyJoint(m_mouseJoint);
        m_mouseJoint = nullptr;
    }
    if (m_bombSpawning)
        CompleteBombSpawn(p);
}

void Test::ShiftMouseDown(const b2Vec2& p)
{
    m_mouseWorld = p;
    if (m_mouseJoint != nullptr)
        return;
    SpawnBomb(p);
}

void Test::SpawnBomb(const b2Vec2& worldPt)
{
    m_bombSpawnPoint = worldPt;
    m_bombSpawning = true;
}

void Test::CompleteBombSpawn(const b2Vec2& p)
{
    if (!m_bombSpawning)
        return;
    const float multiplier = 30.0f;
    // Works like a slingshot: pressed at (0, 10) and released at (-1, 9), the bomb starts at (0,
    // 10) with velocity (30, 30).
    b2Vec2 velocity = multiplier * (m_bombSpawnPoint - p);
    LaunchBomb(m_bombSpawnPoint, velocity);
    m_bombSpawning = false;
}

void Test::LaunchBomb()
{
    b2Vec2 position(RandomInRange(-15.0f, 15.0f), 30.0f);
    // Aims at the origin: from (10, 30) the velocity is (-50, -150).
    b2Vec2 velocity = -5.0f * position;
    LaunchBomb(position, velocity);
}

void Test::LaunchBomb(const b2Vec2& position, const b2Vec2& velocity)
{
    if (m_bomb) {
        m_world->DestroyBody(m_bomb);
        m_bomb = nullptr;
    }

    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = position;
    bd.bullet = true;
    m_bomb = m_world->CreateBody(&bd);
    m_bomb->SetLinearVelocity(velocity);

    b2CircleShape circle;
    circle.m_radius = 0.3f;

    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 20.0f;
    fd.restitution = 0.0f;
    // CreateFixture copies the shape, so the local circle may go out of scope.
    m_bomb->CreateFixture(&fd);
}

void Test::Step(Settings* settings)
{
    float32 timeStep = settings->hz > 0.0f ? 1.0f / settings->hz : 0.0f;

    if (settings->pause) {
        // A single step uses up its request and keeps the full time step; any other paused frame
        // steps by zero.
        if (settings->singleStep)
            settings->singleStep = 0;
        else
            timeStep = 0.0f;
        DrawPauseLine();
    }

    const uint32 flags = DrawFlags(*settings);
    // Both setters live in the library: called only for a change.
    if (m_debugDraw.CurrentFlags() != flags)
        m_debugDraw.SetFlags(flags);
    if (m_world->GetAllowSleeping() != (settings->enableSleep > 0))
        m_world->SetAllowSleeping(settings->enableSleep > 0);
    m_world->SetWarmStarting(settings->enableWarmStarting > 0);
    m_world->SetContinuousPhysics(settings->enableContinuous > 0);
    m_world->SetSubStepping(settings->enableSubStepping > 0);

    m_pointCount = 0;

    compat::StepWorld(m_world, timeStep, settings->velocityIterations, settings->positionIterations);

    // With no drawing flag set the world's drawing pass would draw nothing.
    if (flags != 0)
        compat::DrawDebugData(m_world);

    if (timeStep > 0.0f)
        ++m_stepCount;

    if (settings->drawStats)
        DrawStatistics();

    const b2Profile& p = m_world->GetProfile();
    UpdateProfile(p);
    if (settings->drawProfile)
        DrawProfile(p);

    if (m_mouseJoint || m_bombSpawning)
        DrawPointerMarkers();

    if (settings->drawContactPoints)
        DrawContactPoints(settings);
}

// The drawing Step does only now and then lives out of line, so that the
// every-step path stays short (it runs around every world step).
[[gnu::noinline]] void Test::DrawPauseLine()
{
    m_debugDraw.DrawString(5, m_textLine, "****PAUSED****");
    m_textLine += 15;
}

// The dragged point and its target, and the bomb being aimed.
[[gnu::noinline]] void Test::DrawPointerMarkers()
{
    if (m_mouseJoint) {
        b2Vec2 p1 = m_mouseJoint->GetAnchorB();
        b2Vec2 p2 = m_mouseJoint->GetTarget();
        m_debugDraw.DrawPoint(p1, 4.0f, b2Color(0.0f, 1.0f, 0.0f));
        m_debugDraw.DrawPoint(p2, 4.0f, b2Color(0.0f, 1.0f, 0.0f));
        m_debugDraw.DrawSegment(p1, p2, b2Color(0.8f, 0.8f, 0.8f));
    }

    if (m_bombSpawning) {
        m_debugDraw.DrawPoint(m_bombSpawnPoint, 4.0f, b2Color(0.0f, 0.0f, 1.0f));
        // The line runs from the pointer to the spawn point, the direction in which the bomb will
        // fly on release.
        m_debugDraw.DrawSegment(m_mouseWorld, m_bombSpawnPoint, b2Color(0.8f, 0.8f, 0.8f));
    }
}
