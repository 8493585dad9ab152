// A box whose second fixture, a circle, is created (c), destroyed (d) and
// switched between solid and sensor (s) while the body lives on.
#pragma once

#include "scenes/catalogue/shapes/shapes_helpers.h"

// Edits the fixtures of one living body from the keyboard, between simulation steps. The box stays
// for the whole scene, while the circle's pointer doubles as the state: null means there is no
// circle, and the create, destroy and sensor actions each check it first.
class ShapeEditing : public Test
{
public:
    ShapeEditing()
    {
        CreateFloor(m_world);

        m_editBody = CreateDynamicBody(m_world, b2Vec2(0.0f, 10.0f));
        b2PolygonShape box;
        box.SetAsBox(4.0f, 4.0f, b2Vec2(0.0f, 0.0f), 0.0f);
        m_boxFixture = m_editBody->CreateFixture(&box, 10.0f);

        m_extraFixture = nullptr;
        m_extraIsSensor = false;
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'c':
            CreateCircle();
            break;
        case 'd':
            DestroyCircle();
            break;
        case 's':
            ToggleSensor();
            break;
        default:
            break;
        }
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Press: (c) create a shape, (d) destroy a shape.");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "sensor = %d", m_extraIsSensor ? 1 : 0);
        m_textLine += 15;
    }

    static Test* Create() { return new ShapeEditing; }

    b2Body* m_editBody;
    b2Fixture* m_boxFixture;
    b2Fixture* m_extraFixture;
    bool m_extraIsSensor;

private:
    // A new circle is always solid: the flag keeps whatever s last made it.
    void CreateCircle()
    {
        // At most one circle exists at a time; a second one would overwrite the only pointer to
        // the first, which could then no longer be destroyed by key.
        if (m_extraFixture)
            return;
        b2CircleShape circle;
        circle.m_radius = 3.0f;
        // The centre lies on the box's lower edge (y = -4), so with radius 3 the circle bulges
        // down to y = -7 in body coordinates.
        circle.m_p.Set(0.5f, -4.0f);
        m_extraFixture = m_editBody->CreateFixture(&circle, 10.0f);
        m_editBody->SetAwake(true);
    }

    void DestroyCircle()
    {
        if (!m_extraFixture)
            return;
        m_editBody->DestroyFixture(m_extraFixture);
        // The fixture is gone once the body has destroyed it, so the pointer must be cleared; this
        // also lets a new circle be created.
        m_extraFixture = nullptr;
        // A sleeping body is not simulated, so a box that had come to rest on the circle would
        // otherwise stay hanging without its support.
        m_editBody->SetAwake(true);
    }

    void ToggleSensor()
    {
        if (!m_extraFixture)
            return;
        m_extraIsSensor = !m_extraIsSensor;
        m_extraFixture->SetSensor(m_extraIsSensor);
    }
};
