// Helpers for the shape and query scene tests: the scenes' random numbers
// worked out ahead, filters over a frame's drawing, and ray casts that ask
// every fixture in turn instead of the world's broad phase.
#pragma once

#include "tests/support/fixture_checks.h"
#include "tests/support/frames.h"
#include "tests/support/key_sweep.h"
#include "tests/support/scene_cast.h"
#include "tests/support/scene_random.h"
#include "tests/support/world_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

// The numbers a scene will draw after srand(seed), worked out from rand()
// itself. Call Expect... for each value in order, then HandOver() before the
// scene runs; afterwards ExpectSceneDrewAsMany() checks that the scene took
// exactly as many numbers from the stream.
class ExpectedRandom
{
public:
    explicit ExpectedRandom(unsigned seed) : m_seed(seed) { srand(seed); }

    float32 InRange(float32 lo, float32 hi) { return (hi - lo) * Unit() + lo; }
    float32 Signed() { return 2.0f * Unit() - 1.0f; }
    // RandomInRange(-pi, pi) spelled out.
    float32 Angle() { return 6.2831855f * Unit() - 3.1415927f; }

    void HandOver()
    {
        m_next = rand();
        srand(m_seed);
    }
    void ExpectSceneDrewAsMany() const { EXPECT_EQ(rand(), m_next) << "the scene drew another count of numbers"; }

private:
    float32 Unit() { return UnitFromRand(rand()); }

    unsigned m_seed;
    int m_next = 0;
};

inline bool SameColor(const b2Color& a, const b2Color& b)
{
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f;
}

// The calls of one kind and colour, in drawing order.
inline std::vector<const DrawCall*> CallsOf(const DrawLog& log, DrawKind kind, const b2Color& color)
{
    std::vector<const DrawCall*> calls;
    for (const DrawCall& call : log.calls)
        if (call.kind == kind && SameColor(call.color, color))
            calls.push_back(&call);
    return calls;
}

inline std::vector<const DrawCall*> CallsOf(const DrawLog& log, DrawKind kind)
{
    std::vector<const DrawCall*> calls;
    for (const DrawCall& call : log.calls)
        if (call.kind == kind)
            calls.push_back(&call);
    return calls;
}

// Two frames drew the same: the same calls with the same points, colours
// and text.
inline bool SameDrawing(const DrawLog& a, const DrawLog& b)
{
    if (a.calls.size() != b.calls.size())
        return false;
    for (size_t i = 0; i < a.calls.size(); ++i) {
        const DrawCall& x = a.calls[i];
        const DrawCall& y = b.calls[i];
        if (x.kind != y.kind || !SameColor(x.color, y.color) || x.text != y.text || x.size != y.size ||
            x.points.size() != y.points.size())
            return false;
        for (size_t k = 0; k < x.points.size(); ++k)
            if (!(x.points[k] == y.points[k]))
                return false;
    }
    return true;
}

// Colours the ray scenes draw with.
const b2Color k_hitGreen(0.4f, 0.9f, 0.4f);
const b2Color k_rayGrey(0.8f, 0.8f, 0.8f);
const b2Color k_normalYellow(0.9f, 0.9f, 0.4f);

struct RayHit
{
    const b2Fixture* fixture;
    b2Vec2 point;
    b2Vec2 normal;
    float32 fraction;
};

// Every place where the ray from p1 to p2 enters a fixture, asked of each
// fixture child directly, skipping fixtures for which skip is true.
inline std::vector<RayHit> AllHitsByHand(b2World* world, const b2Vec2& p1, const b2Vec2& p2,
                                         const std::function<bool(const b2Fixture*)>& skip = nullptr)
{
    std::vector<RayHit> hits;
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled())
            continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            if (skip && skip(fixture))
                continue;
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                b2RayCastOutput output;
                if (fixture->RayCast(&output, input, child)) {
                    b2Vec2 point = (1.0f - output.fraction) * p1 + output.fraction * p2;
                    hits.push_back({fixture, point, output.normal, output.fraction});
                }
            }
        }
    }
    return hits;
}

// The closest of those hits; fixture is null when there is none.
inline RayHit ClosestHitByHand(b2World* world, const b2Vec2& p1, const b2Vec2& p2,
                               const std::function<bool(const b2Fixture*)>& skip = nullptr)
{
    RayHit closest{nullptr, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f), 2.0f};
    for (const RayHit& hit : AllHitsByHand(world, p1, p2, skip))
        if (hit.fraction < closest.fraction)
            closest = hit;
    return closest;
}

inline bool Near(const b2Vec2& a, const b2Vec2& b, float32 tolerance = 1e-4f)
{
    return (a - b).Length() <= tolerance;
}

