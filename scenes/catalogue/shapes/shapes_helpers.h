// What the shape and query scenes share: the drop ring of "Polygon Shapes",
// "Edge Shapes" and "Ray-Cast" (keys 1 to 5 drop one of five template shapes
// into a ring of 256 body slots) and the marker of a ray's hit.
#pragma once

#include "scenes/scene_helpers.h"

#include <cmath>

// A ray that hit: a green dot at the hit, the ray in grey up to it, and the
// surface normal there as a short yellow stroke.
inline void DrawRayHit(b2Draw& draw, const b2Vec2& point1, const b2Vec2& hitPoint, const b2Vec2& hitNormal)
{
    draw.DrawPoint(hitPoint, 5.0f, b2Color(0.4f, 0.9f, 0.4f));
    draw.DrawSegment(point1, hitPoint, b2Color(0.8f, 0.8f, 0.8f));
    draw.DrawSegment(hitPoint, hitPoint + 0.5f * hitNormal, b2Color(0.9f, 0.9f, 0.4f));
}

// The whole ray, in grey.
inline void DrawRay(b2Draw& draw, const b2Vec2& point1, const b2Vec2& point2)
{
    draw.DrawSegment(point1, point2, b2Color(0.8f, 0.8f, 0.8f));
}

// One quarter of a degree, the turn of the sweeping rays per step.
const float32 k_rayTurn = 0.25f * b2_pi / 180.0f;

// How a scene places the bodies it drops. Random values are drawn in the
// order x, y (only when randomY is set), angle.
struct DropRules
{
    b2BodyType type;
    float32 minX, maxX;
    bool randomY; // false: every body starts at height minY
    float32 minY, maxY;
    float32 density;
};

// Base of the three drop scenes: the 256-slot ring of dropped bodies, the
// five templates, and keys 1 to 5 and d.
class DropRingTest : public Test
{
public:
    enum
    {
        e_slotCount = 256,
        e_polygonTemplates = 4,
        e_circleTemplate = 4, // key 5
    };

    explicit DropRingTest(const DropRules& rules) : m_rules(rules)
    {
        m_nextSlot = 0;
        for (b2Body*& body : m_dropped)
            body = nullptr;
        BuildTemplates();
    }

    int32 m_nextSlot;
    b2Body* m_dropped[e_slotCount];
    b2PolygonShape m_dropPolygons[e_polygonTemplates];
    b2CircleShape m_dropCircle;

protected:
    // Keys 1 to 5 drop a shape, d destroys the first body in slot order;
    // other keys are ignored.
    void DropRingKeyboard(unsigned char key)
    {
        if (key >= '1' && key <= '5')
            Drop(key - '1');
        else if (key == 'd')
            DestroyFirstDropped();
    }

    // Called with the definition of the body about to fill a slot, before
    // the body is created, so a scene can mark it.
    virtual void PrepareDrop(int32 slot, int32 index, b2BodyDef& bd)
    {
        B2_NOT_USED(slot);
        B2_NOT_USED(index);
        B2_NOT_USED(bd);
    }

private:
    void BuildTemplates()
    {
        const b2Vec2 triangle[3] = {b2Vec2(-0.5f, 0.0f), b2Vec2(0.5f, 0.0f), b2Vec2(0.0f, 1.5f)};
        m_dropPolygons[0].Set(triangle, 3);

        const b2Vec2 thinTriangle[3] = {b2Vec2(-0.1f, 0.0f), b2Vec2(0.1f, 0.0f), b2Vec2(0.0f, 1.5f)};
        m_dropPolygons[1].Set(thinTriangle, 3);

        // A regular octagon of width w standing on its lower edge: b is the
        // height of the corner cuts, s the length of a side.
        const float32 w = 1.0f;
        const float32 b = w / (2.0f + b2Sqrt(2.0f));
        const float32 s = b2Sqrt(2.0f) * b;
        const b2Vec2 octagon[8] = {
            b2Vec2(0.5f * s, 0.0f),  b2Vec2(0.5f * w, b),      b2Vec2(0.5f * w, b + s),  b2Vec2(0.5f * s, w),
            b2Vec2(-0.5f * s, w),    b2Vec2(-0.5f * w, b + s), b2Vec2(-0.5f * w, b),     b2Vec2(-0.5f * s, 0.0f),
        };
        m_dropPolygons[2].Set(octagon, 8);

        m_dropPolygons[3].SetAsBox(0.5f, 0.5f);

        m_dropCircle.m_radius = 0.5f;
    }

    // Drops template index (0..4) into the next slot, replacing the body
    // that slot held.
    void Drop(int32 index)
    {
        if (m_dropped[m_nextSlot]) {
            m_world->DestroyBody(m_dropped[m_nextSlot]);
            m_dropped[m_nextSlot] = nullptr;
        }

        b2BodyDef bd;
        bd.type = m_rules.type;
        // One statement per value, so the random numbers come in this order.
        float32 x = RandomInRange(m_rules.minX, m_rules.maxX);
        float32 y = m_rules.randomY ? RandomInRange(m_rules.minY, m_rules.maxY) : m_rules.minY;
        bd.position.Set(x, y);
        bd.angle = RandomInRange(-b2_pi, b2_pi);
        if (index == e_circleTemplate)
            bd.angularDamping = 0.02f;
        PrepareDrop(m_nextSlot, index, bd);

        m_dropped[m_nextSlot] = m_world->CreateBody(&bd);

        b2FixtureDef fd;
        fd.shape = index == e_circleTemplate ? static_cast<const b2Shape*>(&m_dropCircle) : &m_dropPolygons[index];
        fd.density = m_rules.density;
        fd.friction = 0.3f;
        m_dropped[m_nextSlot]->CreateFixture(&fd);

        m_nextSlot = (m_nextSlot + 1) % e_slotCount;
    }

    // Destroys the body of the lowest filled slot; the next drop still goes
    // where it would have gone.
    void DestroyFirstDropped()
    {
        for (b2Body*& body : m_dropped) {
            if (body) {
                m_world->DestroyBody(body);
                body = nullptr;
                return;
            }
        }
    }

    DropRules m_rules;
};
