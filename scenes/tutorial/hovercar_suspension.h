// A flat car floating over bumpy terrain on a ray-cast suspension: one ray
// straight down from its underside each frame; when the ground is closer than
// the hover height a damped spring pushes the car up and a second force
// cancels gravity on it. Keys push it sideways and up with speed-capped forces.
#pragma once

#include "scenes/tutorial/tutorial_helpers.h"

// Keeps the closest fixture along the ray: returning the fraction clips the
// ray there, so the last report is the closest hit.
class HovercarRayCastClosestCallback : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        B2_NOT_USED(fixture);
        B2_NOT_USED(normal);
        m_hasHit = true;
        m_hitPoint = point;
        return fraction;
    }

    bool m_hasHit = false;
    b2Vec2 m_hitPoint;
};

class tamrel_HovercarSuspension : public Test
{
public:
    // Distance reported when the ray hits nothing.
    static constexpr float kNoHit = FLT_MAX;

    tamrel_HovercarSuspension()
    {
        BuildTerrain();

        b2BodyDef carDef;
        carDef.type = b2_dynamicBody;
        carDef.position.Set(0.0f, 10.0f);
        carDef.fixedRotation = true;
        m_hovercar = m_world->CreateBody(&carDef);

        b2PolygonShape carShape;
        carShape.SetAsBox(2.0f, 0.5f);
        b2FixtureDef carFixture;
        carFixture.shape = &carShape;
        carFixture.density = 1.0f;
        carFixture.friction = 0.8f;
        carFixture.restitution = 0.0f;
        m_hovercar->CreateFixture(&carFixture);

        // Ten loose boxes, all made at one point; the solver separates them.
        b2PolygonShape boxShape;
        boxShape.SetAsBox(0.5f, 0.5f);
        b2FixtureDef boxFixture;
        boxFixture.shape = &boxShape;
        boxFixture.density = 1.0f;
        boxFixture.friction = 0.8f;
        for (int i = 0; i < 10; ++i) {
            b2BodyDef boxDef;
            boxDef.type = b2_dynamicBody;
            boxDef.position.Set(0.0f, 15.0f);
            m_world->CreateBody(&boxDef)->CreateFixture(&boxFixture);
        }

        m_keyFlags = 0;
    }

    static Test* Create() { return new tamrel_HovercarSuspension; }

    void Keyboard(unsigned char key) override { m_keyFlags |= BoundKeyBit(key); }
    void KeyboardUp(unsigned char key) override { m_keyFlags &= ~BoundKeyBit(key); }

    void Step(Settings* settings) override
    {
        const float hoverHeight = 3.0f;
        const float springFactor = 50.0f;

        b2Vec2 p1 = m_hovercar->GetWorldPoint(b2Vec2(0.0f, -0.5f));
        b2Vec2 p2 = m_hovercar->GetWorldPoint(b2Vec2(0.0f, -5.0f));
        m_debugDraw.DrawSegment(p1, p2, b2Color(1.0f, 1.0f, 1.0f));

        HovercarRayCastClosestCallback callback;
        compat::RayCast(m_world, &callback, p1, p2);

        float distance = kNoHit;
        bool inRange = false;
        if (callback.m_hasHit) {
            distance = (p1 - callback.m_hitPoint).Length();
            inRange = distance < hoverHeight;
        }

        if (inRange) {
            distance += 0.25f * m_hovercar->GetLinearVelocity().y;
            b2Vec2 spring(0.0f, springFactor * (hoverHeight - distance));
            m_hovercar->ApplyForce(spring, m_hovercar->GetWorldCenter(), true);
            b2Vec2 antiGravity = m_hovercar->GetMass() * -m_world->GetGravity();
            m_hovercar->ApplyForce(antiGravity, m_hovercar->GetWorldCenter(), true);
        }

        // Applied every frame, even when zero, which keeps the car awake.
        m_hovercar->ApplyForce(KeyForce(), m_hovercar->GetWorldCenter(), true);

        Test::Step(settings);

        m_debugDraw.DrawString(5, m_textLine, "Press a/d to move left/right, w to fly upwards");
        m_textLine += 15;
        if (distance == kNoHit)
            m_debugDraw.DrawString(5, m_textLine, "Distance above ground: (out of range)");
        else
            m_debugDraw.DrawString(5, m_textLine, "Distance above ground: %.3f", double(distance));
        m_textLine += 15;
    }

    b2Body* m_hovercar;
    int m_keyFlags;

private:
    static int BoundKeyBit(unsigned char key)
    {
        return TutorialKeyBitFor(key) & (keyLeftBit | keyRightBit | keyUpBit);
    }

    // The terrain: 121 edges through heights drawn from the shared rand()
    // stream, one call per vertex in vertex order. The first edge runs back
    // from x = -60 to x = -61, then the run goes on to x = 59.
    void BuildTerrain()
    {
        b2BodyDef groundDef;
        b2Body* ground = m_world->CreateBody(&groundDef);
        b2Vec2 previous(-60.0f, RandomHeight());
        for (int x = -61; x < 60; ++x) {
            b2Vec2 next(float(x), RandomHeight());
            b2EdgeShape edge;
            compat::SetEdge(edge, previous, next);
            ground->CreateFixture(&edge, 0.0f);
            previous = next;
        }
    }

    // A height in [0, 2): 2 * rand() / 2^31, computed in float.
    static float RandomHeight() { return 2.0f * (float(rand()) * 4.656613e-10f); }

    // Sideways push while exactly one of left and right is held and the car
    // is below the speed cap that way; upward push below the climb cap.
    b2Vec2 KeyForce() const
    {
        const float sidePush = 50.0f;
        const float upPush = 100.0f;
        const float speedCap = 10.0f;
        b2Vec2 velocity = m_hovercar->GetLinearVelocity();
        b2Vec2 force(0.0f, 0.0f);
        switch (m_keyFlags & (keyLeftBit | keyRightBit)) {
        case keyLeftBit:
            if (velocity.x > -speedCap)
                force.x = -sidePush;
            break;
        case keyRightBit:
            if (velocity.x < speedCap)
                force.x = sidePush;
            break;
        default:
            break;
        }
        if ((m_keyFlags & keyUpBit) && velocity.y < speedCap)
            force.y = upPush;
        return force;
    }
};
