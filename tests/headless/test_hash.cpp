// The hash of a world's bodies tells states apart bit for bit: every field
// it covers, the order of the bodies and their number count.
#include "tools/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

namespace {

struct BodyState
{
    b2Vec2 position{1.5f, -2.25f};
    float angle = 0.75f;
    b2Vec2 velocity{3.0f, -4.0f};
    float spin = 0.5f;
};

b2Body* AddBody(b2World& world, const BodyState& state)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = state.position;
    def.angle = state.angle;
    def.linearVelocity = state.velocity;
    def.angularVelocity = state.spin;
    return world.CreateBody(&def);
}

headless::BodiesHash HashOf(const std::vector<BodyState>& bodies)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    for (const BodyState& body : bodies)
        AddBody(world, body);
    return headless::HashBodies(world);
}

float NextUp(float value) { return std::nextafter(value, INFINITY); }

} // namespace

TEST(BodiesHash, EqualStatesHashEqual)
{
    BodyState other;
    other.position.Set(-7.0f, 8.0f);
    headless::BodiesHash a = HashOf({BodyState(), other});
    headless::BodiesHash b = HashOf({BodyState(), other});
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.bodies, 2);
}

TEST(BodiesHash, NoBodiesIsTheFnvOffsetBasis)
{
    headless::BodiesHash empty = HashOf({});
    EXPECT_EQ(empty.hash, 0xCBF29CE484222325ull);
    EXPECT_EQ(empty.bodies, 0);
}

// One bit of one field of one body is enough.
TEST(BodiesHash, EachFieldCountsToItsLastBit)
{
    const std::function<void(BodyState&)> nudges[] = {
        [](BodyState& s) { s.position.x = NextUp(s.position.x); },
        [](BodyState& s) { s.position.y = NextUp(s.position.y); },
        [](BodyState& s) { s.angle = NextUp(s.angle); },
        [](BodyState& s) { s.velocity.x = NextUp(s.velocity.x); },
        [](BodyState& s) { s.velocity.y = NextUp(s.velocity.y); },
        [](BodyState& s) { s.spin = NextUp(s.spin); },
    };
    const uint64_t unchanged = HashOf({BodyState(), BodyState()}).hash;
    for (size_t field = 0; field < std::size(nudges); ++field) {
        BodyState nudged;
        nudges[field](nudged);
        EXPECT_NE(HashOf({BodyState(), nudged}).hash, unchanged) << "field " << field;
    }
}

// Bits, not values: -0 and 0 are equal floats but different states.
TEST(BodiesHash, NegativeZeroIsNotZero)
{
    BodyState positive, negative;
    positive.spin = 0.0f;
    negative.spin = -0.0f;
    EXPECT_NE(HashOf({positive}).hash, HashOf({negative}).hash);
}

// The same bodies listed in another order (Box2D lists the newest first),
// and two fields that swap values, are other states.
TEST(BodiesHash, OrderCounts)
{
    BodyState a, b;
    b.position.Set(9.0f, 10.0f);
    EXPECT_NE(HashOf({a, b}).hash, HashOf({b, a}).hash);

    BodyState swapped = a;
    std::swap(swapped.position.x, swapped.position.y);
    EXPECT_NE(HashOf({swapped}).hash, HashOf({a}).hash);
}

TEST(BodiesHash, CountsEveryBody)
{
    BodyState resting;
    resting.velocity.SetZero();
    resting.spin = 0.0f;
    EXPECT_EQ(HashOf({resting, resting, resting}).bodies, 3);
    EXPECT_NE(HashOf({resting, resting, resting}).hash, HashOf({resting, resting}).hash);
}
