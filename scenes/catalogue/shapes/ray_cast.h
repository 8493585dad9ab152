// A ray turning about a point in three ray-cast modes (closest hit, any hit,
// up to three hits) among hanging shapes; the ray passes through the first
// triangle kind as if it were not there.
#pragma once

#include "scenes/catalogue/shapes/shapes_helpers.h"

// Every ray-cast callback of the scene skips a fixture whose body carries a
// tag of 0 (bodies dropped with key 1); untagged bodies (the ground) are hit.
inline bool IsHiddenFromRay(const b2Fixture* fixture)
{
    const int32* tag = static_cast<const int32*>(compat::GetUserData(fixture->GetBody()));
    return tag != nullptr && *tag == 0;
}

// Keeps the closest accepted hit: each hit clips the ray.
class RayCastClosestCallback : public b2RayCastCallback
{
public:
    float32 ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float32 fraction) override
    {
        if (IsHiddenFromRay(fixture))
            return -1.0f;
        m_found = true;
        m_hitPoint = point;
        m_hitNormal = normal;
        return fraction;
    }

    bool m_found = false;
    b2Vec2 m_hitPoint;
    b2Vec2 m_hitNormal;
};

// Stops at the first accepted hit, which need not be the closest.
class RayCastAnyCallback : public b2RayCastCallback
{
public:
    float32 ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float32 fraction) override
    {
        B2_NOT_USED(fraction);
        if (IsHiddenFromRay(fixture))
            return -1.0f;
        m_found = true;
        m_hitPoint = point;
        m_hitNormal = normal;
        return 0.0f;
    }

    bool m_found = false;
    b2Vec2 m_hitPoint;
    b2Vec2 m_hitNormal;
};

// Gathers up to e_maxCount accepted hits in the order the world reports them
// (not sorted by distance), without clipping the ray.
class RayCastMultipleCallback : public b2RayCastCallback
{
public:
    enum
    {
        e_maxCount = 3
    };

    float32 ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float32 fraction) override
    {
        B2_NOT_USED(fraction);
        if (IsHiddenFromRay(fixture))
            return -1.0f;
        m_hitPoints[m_hitCount] = point;
        m_hitNormals[m_hitCount] = normal;
        ++m_hitCount;
        return m_hitCount == e_maxCount ? 0.0f : 1.0f;
    }

    b2Vec2 m_hitPoints[e_maxCount];
    b2Vec2 m_hitNormals[e_maxCount];
    int32 m_hitCount = 0;
};

class RayCast : public DropRingTest
{
public:
    enum
    {
        e_castClosest = 0,
        e_castAny = 1,
        e_castMultiple = 2,
    };

    RayCast() : DropRingTest(DropRules{b2_staticBody, -10.0f, 10.0f, true, 0.0f, 20.0f, 0.0f})
    {
        CreateFloor(m_world);
        m_rayAngle = 0.0f;
        m_castMode = e_castClosest;
    }

    void Keyboard(unsigned char key) override
    {
        if (key == 'm')
            m_castMode = (m_castMode + 1) % (e_castMultiple + 1);
        else
            DropRingKeyboard(key);
    }

    void Step(Settings* settings) override
    {
        // Read before the base step, which consumes the single step.
        bool advance = !settings->pause || settings->singleStep;

        Test::Step(settings);

        m_debugDraw.DrawString(5, m_textLine, "Press 1-5 to drop stuff, m to change the mode");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "%s", ModeLine());
        m_textLine += 15;

        const float32 length = 11.0f;
        b2Vec2 point1(0.0f, 10.0f);
        b2Vec2 point2 = point1 + b2Vec2(length * cosf(m_rayAngle), length * sinf(m_rayAngle));

        if (m_castMode == e_castClosest)
            CastForOneHit<RayCastClosestCallback>(point1, point2);
        else if (m_castMode == e_castAny)
            CastForOneHit<RayCastAnyCallback>(point1, point2);
        else
            CastForSeveralHits(point1, point2);

        if (advance)
            m_rayAngle += k_rayTurn;
    }

    static Test* Create() { return new RayCast; }

    int32 m_slotTags[e_slotCount];
    float32 m_rayAngle;
    int32 m_castMode;

protected:
    // The body's user data names its template, so the rays can skip key 1's.
    void PrepareDrop(int32 slot, int32 index, b2BodyDef& bd) override
    {
        m_slotTags[slot] = index;
        compat::SetUserData(bd, &m_slotTags[slot]);
    }

private:
    const char* ModeLine() const
    {
        switch (m_castMode) {
        case e_castAny:
            return "Ray-cast mode: any - check for obstruction";
        case e_castMultiple:
            return "Ray-cast mode: multiple - gather multiple fixtures";
        default:
            return "Ray-cast mode: closest - find closest fixture along the ray";
        }
    }

    template <class Callback>
    void CastForOneHit(const b2Vec2& point1, const b2Vec2& point2)
    {
        Callback callback;
        compat::RayCast(m_world, &callback, point1, point2);
        if (callback.m_found)
            DrawRayHit(m_debugDraw, point1, callback.m_hitPoint, callback.m_hitNormal);
        else
            DrawRay(m_debugDraw, point1, point2);
    }

    void CastForSeveralHits(const b2Vec2& point1, const b2Vec2& point2)
    {
        RayCastMultipleCallback callback;
        compat::RayCast(m_world, &callback, point1, point2);
        DrawRay(m_debugDraw, point1, point2);
        for (int32 i = 0; i < callback.m_hitCount; ++i)
            DrawRayHit(m_debugDraw, point1, callback.m_hitPoints[i], callback.m_hitNormals[i]);
    }
};
