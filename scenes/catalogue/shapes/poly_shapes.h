// Dropped shapes tumble around an area query: the first four fixtures that
// overlap a circle near the floor are outlined.
#pragma once

#include "scenes/catalogue/shapes/shapes_helpers.h"

// Outlines the circles and polygons that really overlap the probe circle,
// counting at most e_maxCount fixtures (edges are counted, not drawn).
class PolyShapesCallback : public b2QueryCallback
{
public:
    enum
    {
        e_maxCount = 4
    };

    explicit PolyShapesCallback(b2Draw* draw) : m_draw(draw), m_hits(0)
    {
        m_probe.m_radius = 2.0f;
        m_probe.m_p.Set(0.0f, 1.1f);
        m_probeXf.SetIdentity();
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        // The return value steers the query: false ends it, true asks for the next fixture. After
        // the fourth overlap the query therefore runs on until one more candidate is reported,
        // which ends it here before it is tested or drawn.
        if (m_hits == e_maxCount)
            return false;

        const b2Transform& xf = fixture->GetBody()->GetTransform();
        // The query selects by bounding box only, so a fixture near a corner of the probe's box
        // can be reported without touching the circle. This exact test drops it, uncounted, and
        // lets the query go on.
        if (!b2TestOverlap(fixture->GetShape(), 0, &m_probe, 0, xf, m_probeXf))
            return true;

        DrawFixture(fixture, xf);
        ++m_hits;
        return true;
    }

    b2CircleShape m_probe;
    b2Transform m_probeXf;
    b2Draw* m_draw;
    int32 m_hits;

private:
    void DrawFixture(const b2Fixture* fixture, const b2Transform& xf)
    {
        const b2Color color(0.95f, 0.95f, 0.6f);
        switch (fixture->GetType()) {
        case b2Shape::e_circle: {
            const b2CircleShape* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
            m_draw->DrawCircle(b2Mul(xf, circle->m_p), circle->m_radius, color);
            break;
        }
        case b2Shape::e_polygon: {
            const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
            // Polygon vertices are stored in body coordinates and must be turned into world
            // coordinates for drawing. The buffer has room for the largest polygon the library
            // allows.
            b2Vec2 vertices[b2_maxPolygonVertices];
            for (int32 i = 0; i < polygon->m_count; ++i)
                vertices[i] = b2Mul(xf, polygon->m_vertices[i]);
            m_draw->DrawPolygon(vertices, polygon->m_count, color);
            break;
        }
        default:
            break;
        }
    }
};

// Bodies fall from height 10 with x between -2 and 2, matching the probe circle's width, so they
// land in or around it. The base class owns the slots and the drop keys; this class adds the query
// and the key that switches bodies on and off.
class PolyShapes : public DropRingTest
{
public:
    PolyShapes() : DropRingTest(DropRules{b2_dynamicBody, -2.0f, 2.0f, false, 10.0f, 10.0f, 1.0f})
    {
        CreateFloor(m_world);
    }

    void Keyboard(unsigned char key) override
    {
        if (key == 'a')
            ToggleEvenSlots();
        else
            DropRingKeyboard(key);
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);

        // A new callback each step starts the hit count at zero again. It runs after the base
        // step, so the outlines match the bodies' new positions. The box handed to the query spans
        // (-2, -0.9) to (2, 3.1), the centre (0, 1.1) plus and minus the radius 2.
        PolyShapesCallback callback(&m_debugDraw);
        b2AABB aabb;
        callback.m_probe.ComputeAABB(&aabb, callback.m_probeXf, 0);
        m_world->QueryAABB(&callback, aabb);
        m_debugDraw.DrawCircle(callback.m_probe.m_p, callback.m_probe.m_radius, b2Color(0.4f, 0.7f, 0.8f));

        m_debugDraw.DrawString(5, m_textLine, "Press 1-5 to drop stuff");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Press 'a' to (de)activate some bodies");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Press 'd' to destroy a body");
        m_textLine += 15;
    }

    static Test* Create() { return new PolyShapes; }

private:
    // Every second dropped body changes between active and inactive.
    void ToggleEvenSlots()
    {
        // Even means the slot index (0, 2, 4 and so on), and empty slots are skipped. Each body
        // flips its own state, so a body dropped since the last press can end up opposite to the
        // older ones.
        for (int32 i = 0; i < e_slotCount; i += 2)
            if (m_dropped[i])
                compat::SetActive(m_dropped[i], !compat::IsActive(m_dropped[i]));
    }
};
