// Surfaces that move without moving their bodies: before each contact is
// solved its tangent speed is set from belt records attached to the
// fixtures. Two wavy chains carry boxes; a circle and a trapezoid drive on a
// tread under their own bellies.
#pragma once

#include "scenes/scene_helpers.h"

#include <cmath>

// A belt on a fixture: contacts whose outward normal, in the fixture's body
// frame, points strictly between minAngle and maxAngle (radians) are driven
// at tangentSpeed.
struct BeltWindow
{
    float minAngle;
    float maxAngle;
    float tangentSpeed;

    // The speed this belt gives a contact with that outward normal.
    float SpeedFor(const b2Vec2& localNormal) const
    {
        const float angle = atan2f(localNormal.y, localNormal.x);
        return (minAngle < angle && angle < maxAngle) ? tangentSpeed : 0.0f;
    }
};

class tamrel_Conveyors : public Test
{
public:
    static constexpr float k_treadSpeed = 5.0f;
    static constexpr float k_jumpImpulse = 150.0f;

    tamrel_Conveyors()
        : m_circleBelt{-2.3561945f, -0.7853982f, 0.0f},
          m_polygonBelt{-2.3561945f, -0.7853982f, 0.0f},
          m_upperBelt{-3.1415927f, 3.1415927f, 6.0f},
          m_lowerBelt{-3.1415927f, 3.1415927f, -4.0f},
          m_circleBody(nullptr)
    {
        b2FixtureDef fd;
        fd.friction = 0.8f;
        fd.density = 1.0f;
        fd.restitution = 0.0f;

        m_circleBody = CreateCircle(fd);
        b2Body* trapezoid = CreateTrapezoid(fd);
        b2Body* arena = CreateArena(fd);

        m_circleBody->SetSleepingAllowed(false);
        trapezoid->SetSleepingAllowed(false);
        // Keeps the circle's tread underneath.
        m_circleBody->SetFixedRotation(true);

        AddBelt(arena, b2Vec2(0.0f, 0.0f), &m_upperBelt);
        AddBelt(arena, b2Vec2(10.0f, -10.0f), &m_lowerBelt);
        DropBoxes();
    }

    static Test* Create() { return new tamrel_Conveyors; }

    void Step(Settings* settings) override
    {
        m_debugDraw.DrawString(5, m_textLine, "Use q/w/e to control circle, a/d to control polygon");
        m_textLine += 15;
        Test::Step(settings);
    }

    // Replaces the base recording of contact points: this scene shows none.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        B2_NOT_USED(oldManifold);
        b2WorldManifold worldManifold;
        contact->GetWorldManifold(&worldManifold);
        const b2Vec2 normal = worldManifold.normal; // from fixture A to fixture B

        float speed = 0.0f;
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        if (const BeltWindow* belt = static_cast<const BeltWindow*>(compat::GetUserData(fixtureA)))
            speed += belt->SpeedFor(fixtureA->GetBody()->GetLocalVector(normal));
        if (const BeltWindow* belt = static_cast<const BeltWindow*>(compat::GetUserData(fixtureB)))
            speed += belt->SpeedFor(fixtureB->GetBody()->GetLocalVector(-normal));
        // Also when 0: a contact that leaves a window stops being driven.
        contact->SetTangentSpeed(speed);
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'q':
            m_circleBelt.tangentSpeed = -k_treadSpeed;
            break;
        case 'e':
            m_circleBelt.tangentSpeed = k_treadSpeed;
            break;
        case 'a':
            m_polygonBelt.tangentSpeed = -k_treadSpeed;
            break;
        case 'd':
            m_polygonBelt.tangentSpeed = k_treadSpeed;
            break;
        case 'w':
            // Every key-down, auto-repeat included, jumps again.
            m_circleBody->ApplyLinearImpulse(b2Vec2(0.0f, k_jumpImpulse), m_circleBody->GetWorldCenter(), true);
            break;
        default:
            break;
        }
    }

    // Releasing either key of a pair stops that tread, even while the other
    // key of the pair is still held.
    void KeyboardUp(unsigned char key) override
    {
        switch (key) {
        case 'q':
        case 'e':
            m_circleBelt.tangentSpeed = 0.0f;
            break;
        case 'a':
        case 'd':
            m_polygonBelt.tangentSpeed = 0.0f;
            break;
        default:
            break;
        }
    }

    BeltWindow m_circleBelt;  // the circle's underside, -0.75 pi to -0.25 pi
    BeltWindow m_polygonBelt; // the trapezoid's underside
    BeltWindow m_upperBelt;   // every direction, speed 6
    BeltWindow m_lowerBelt;   // every direction, speed -4
    b2Body* m_circleBody;

private:
    b2Body* CreateCircle(b2FixtureDef fd)
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(-5.0f, 10.0f);
        b2Body* body = m_world->CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 2.0f;
        circle.m_p.Set(0.0f, 0.0f);
        fd.shape = &circle;
        compat::SetUserData(fd, &m_circleBelt);
        body->CreateFixture(&fd);
        return body;
    }

    // Wide side down, where its tread is.
    b2Body* CreateTrapezoid(b2FixtureDef fd)
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(5.0f, 10.0f);
        b2Body* body = m_world->CreateBody(&bd);
        const b2Vec2 corners[4] = {b2Vec2(-2.4f, -2.0f), b2Vec2(2.4f, -2.0f), b2Vec2(2.0f, 2.0f), b2Vec2(-2.0f, 2.0f)};
        b2PolygonShape trapezoid;
        trapezoid.Set(corners, 4);
        fd.shape = &trapezoid;
        compat::SetUserData(fd, &m_polygonBelt);
        body->CreateFixture(&fd);
        return body;
    }

    // Floor, ceiling and walls on a static body of their own.
    b2Body* CreateArena(b2FixtureDef fd)
    {
        b2BodyDef bd;
        b2Body* arena = m_world->CreateBody(&bd);
        struct Wall
        {
            float hx, hy;
            b2Vec2 center;
        };
        const Wall walls[4] = {
            {20.0f, 1.0f, b2Vec2(0.0f, 0.0f)},
            {20.0f, 1.0f, b2Vec2(0.0f, 40.0f)},
            {1.0f, 20.0f, b2Vec2(-20.0f, 20.0f)},
            {1.0f, 20.0f, b2Vec2(20.0f, 20.0f)},
        };
        for (const Wall& wall : walls)
            AddBox(arena, wall.hx, wall.hy, wall.center, 0.0f, fd);
        return arena;
    }

    // A wavy open chain of 30 vertices, x from -19 to 10 around y = 30,
    // moved by offset, solid from above and from below. Chains collide on
    // one side only, the right of their walking direction, so each belt is a
    // pair of chains over the same vertices walked both ways, sharing the
    // belt record: walked right to left the chain carries what lies on top,
    // walked left to right it stops what comes up from underneath (the
    // jumping circle). Neither direction changes the tangent speed's sense:
    // the normal always points from the belt to what it touches.
    void AddBelt(b2Body* arena, const b2Vec2& offset, BeltWindow* belt)
    {
        const int32 count = 30;
        b2Vec2 vertices[count];
        for (int32 i = 0; i < count; ++i) {
            const float x = float(i - 19);
            vertices[i] = b2Vec2(x, 30.0f + 0.5f * sinf(x)) + offset;
        }
        b2ChainShape top;
        compat::CreateChainReversed(top, vertices, count);
        AddBeltSide(arena, top, belt);
        b2ChainShape underside;
        compat::CreateChain(underside, vertices, count);
        AddBeltSide(arena, underside, belt);
    }

    void AddBeltSide(b2Body* arena, const b2ChainShape& chain, BeltWindow* belt)
    {
        b2Fixture* fixture = arena->CreateFixture(&chain, 0.0f);
        fixture->SetFriction(0.9f);
        compat::SetUserData(fixture, belt);
    }

    // 25 boxes in five columns above the upper belt's left end; boxes in a
    // column start overlapping a little and push apart as they fall.
    void DropBoxes()
    {
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 3.0f;
        fd.friction = 0.9f;
        for (int32 j = 0; j < 25; ++j) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(fmodf(float(j), 5.0f) - 18.5f, float(j) / 6.0f + 32.5f);
            bd.angle = 0.0f;
            m_world->CreateBody(&bd)->CreateFixture(&fd);
        }
    }
};
