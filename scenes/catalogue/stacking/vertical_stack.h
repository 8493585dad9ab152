// Five columns of sixteen boxes beside a wall; ',' fires a fast bullet into
// them from the left.
#pragma once

#include "scenes/scene_helpers.h"

// Stacks the boxes in the constructor and lets the user shoot at them while the world runs. A key
// press goes through Keyboard to LaunchProjectile, which keeps at most one projectile alive
// through m_projectile. Step advances the world and then draws the key hint.
class VerticalStack : public Test
{
public:
    enum
    {
        e_columnCount = 5,
        e_rowCount = 16,
        e_boxCount = e_columnCount * e_rowCount,
    };

    VerticalStack()
    {
        b2Body* ground = CreateFloor(m_world);
        AddEdge(ground, b2Vec2(20.0f, 0.0f), b2Vec2(20.0f, 20.0f));

        const float32 columnX[e_columnCount] = {0.0f, -10.0f, -5.0f, 5.0f, 10.0f};

        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1.0f;
        fd.friction = 0.3f;

        for (int32 j = 0; j < e_columnCount; ++j) {
            for (int32 i = 0; i < e_rowCount; ++i) {
                // Boxes are numbered column by column: row 3 of column 2 is 2 * 16 + 3 = 35.
                int32 n = j * e_rowCount + i;
                m_boxIds[n] = n;

                b2BodyDef bd;
                bd.type = b2_dynamicBody;
                // Boxes are 1 high and 1.54 apart, so they start with gaps of 0.54 and drop onto
                // each other.
                bd.position.Set(columnX[j], 0.752f + 1.54f * i);
                // Points into a member array, so the address stays valid as long as the test
                // object does.
                compat::SetUserData(bd, &m_boxIds[n]);
                m_boxes[n] = m_world->CreateBody(&bd);
                m_boxes[n]->CreateFixture(&fd);
            }
        }

        // LaunchProjectile tests this pointer, so it must be null before the first key press.
        m_projectile = nullptr;
    }

    void Keyboard(unsigned char key) override
    {
        if (key == ',')
            LaunchProjectile();
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Press: (,) to launch a bullet.");
        m_textLine += 15;
    }

    static Test* Create() { return new VerticalStack; }

    b2Body* m_projectile;
    b2Body* m_boxes[e_boxCount];
    int32 m_boxIds[e_boxCount];

private:
    // Replaces the previous bullet, if any, with a new one from (-31, 5).
    void LaunchProjectile()
    {
        if (m_projectile) {
            m_world->DestroyBody(m_projectile);
            m_projectile = nullptr;
        }

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(-31.0f, 5.0f);
        // Without this flag a body this fast could pass through the dynamic boxes between two
        // steps.
        bd.bullet = true;
        m_projectile = m_world->CreateBody(&bd);

        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 20.0f;
        fd.restitution = 0.05f;
        fd.friction = 0.2f;
        m_projectile->CreateFixture(&fd);

        m_projectile->SetLinearVelocity(b2Vec2(400.0f, 0.0f));
    }
};
