// "Hovercar suspension": the random terrain, the ray-cast suspension and its
// distance text, the speed-capped key forces and the hover it settles into.
#include "scenes/tutorial/hovercar_suspension.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const float kFrame = 1.0f / 60.0f;
const float kCarMass = 4.0f; // a 4 x 1 box of density 1

class HovercarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scene = CreateScene("Hovercar suspension");
        ASSERT_NE(scene, nullptr);
        hover = dynamic_cast<tamrel_HovercarSuspension*>(scene.get());
        ASSERT_NE(hover, nullptr);
        car = hover->m_hovercar;
    }

    // A flat block whose top is at y = 0, far to the right of the terrain,
    // so the car can be put at an exact height above ground.
    void AddTestGround() { AddBlock(0.0f); }

    // A static block one unit thick, 40 wide, around x = 200, its top at the
    // given height.
    void AddBlock(float top)
    {
        b2BodyDef bd;
        bd.position.Set(200.0f, top - 0.5f);
        b2Body* block = hover->m_world->CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(20.0f, 0.5f);
        block->CreateFixture(&box, 0.0f);
    }

    // Distance from the car's underside to the nearest ground straight
    // below, along the scene's own ray, as the world reports it.
    float MeasuredDistance()
    {
        struct Closest : b2RayCastCallback
        {
            float ReportFixture(b2Fixture*, const b2Vec2& p, const b2Vec2&, float fraction) override
            {
                point = p;
                return fraction;
            }
            b2Vec2 point;
        } closest;
        b2Vec2 p1 = car->GetWorldPoint(b2Vec2(0.0f, -0.5f));
        compat::RayCast(hover->m_world, &closest, p1, car->GetWorldPoint(b2Vec2(0.0f, -5.0f)));
        return (p1 - closest.point).Length();
    }

    // Puts the car with its bottom face at the given height above the test
    // ground.
    void PlaceCar(float bottom, const b2Vec2& velocity)
    {
        car->SetTransform(b2Vec2(200.0f, bottom + 0.5f), 0.0f);
        car->SetLinearVelocity(velocity);
        car->SetAwake(true);
    }

    void DropLooseBoxes()
    {
        std::vector<b2Body*> boxes;
        for (b2Body* b = hover->m_world->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody && b != car)
                boxes.push_back(b);
        for (b2Body* b : boxes)
            hover->m_world->DestroyBody(b);
    }

    void Press(const char* keys)
    {
        for (const char* k = keys; *k; ++k)
            hover->Keyboard(static_cast<unsigned char>(*k));
    }

    Settings settings;
    std::unique_ptr<::Test> scene;
    tamrel_HovercarSuspension* hover = nullptr;
    b2Body* car = nullptr;
};

// The terrain takes its heights from the shared rand() stream: one call per
// vertex, 122 in all, in vertex order.
TEST(HovercarTerrain, HeightsComeFromTheSharedRandStream)
{
    srand(4242);
    std::vector<int> draws(123);
    for (int& d : draws)
        d = rand();
    srand(4242);
    std::unique_ptr<::Test> scene = CreateScene("Hovercar suspension");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(rand(), draws[122]) << "the scene must draw exactly 122 numbers";

    // The terrain body is the first one the scene creates after the ground.
    b2Body* terrain = nullptr;
    for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_staticBody && b != scene->m_groundBody)
            terrain = b;
    ASSERT_NE(terrain, nullptr);

    std::vector<b2EdgeShape*> edges; // newest first in the fixture list
    for (b2Fixture* f = terrain->GetFixtureList(); f; f = f->GetNext()) {
        ASSERT_EQ(f->GetType(), b2Shape::e_edge);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
        edges.push_back(static_cast<b2EdgeShape*>(f->GetShape()));
    }
    std::reverse(edges.begin(), edges.end());
    ASSERT_EQ(edges.size(), 121u);

    auto height = [&](int vertex) { return 2.0f * (float(draws[vertex]) * 4.656613e-10f); };
    EXPECT_EQ(edges[0]->m_vertex1, b2Vec2(-60.0f, height(0)));
    EXPECT_EQ(edges[0]->m_vertex2, b2Vec2(-61.0f, height(1))) << "the first edge runs backwards";
    for (size_t i = 1; i < edges.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(edges[i]->m_vertex1, edges[i - 1]->m_vertex2);
        EXPECT_EQ(edges[i]->m_vertex2, b2Vec2(-61.0f + float(i), height(int(i) + 1)));
        EXPECT_GE(edges[i]->m_vertex2.y, 0.0f);
        EXPECT_LT(edges[i]->m_vertex2.y, 2.0f);
        EXPECT_FALSE(edges[i]->m_oneSided);
    }
    EXPECT_EQ(edges.back()->m_vertex2.x, 59.0f);
}

TEST_F(HovercarTest, CarAndLooseBoxesAsBuilt)
{
    EXPECT_EQ(car->GetType(), b2_dynamicBody);
    EXPECT_EQ(car->GetPosition(), b2Vec2(0.0f, 10.0f));
    EXPECT_TRUE(car->IsFixedRotation());
    EXPECT_FLOAT_EQ(car->GetMass(), kCarMass);
    EXPECT_FLOAT_EQ(car->GetFixtureList()->GetFriction(), 0.8f);
    EXPECT_EQ(hover->m_world->GetGravity(), b2Vec2(0.0f, -10.0f));

    int boxes = 0;
    for (b2Body* b = hover->m_world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody || b == car)
            continue;
        ++boxes;
        EXPECT_EQ(b->GetPosition(), b2Vec2(0.0f, 15.0f));
        EXPECT_FLOAT_EQ(b->GetMass(), 1.0f);
        EXPECT_FLOAT_EQ(b->GetFixtureList()->GetFriction(), 0.8f);
    }
    EXPECT_EQ(boxes, 10);
}

// One frame at a known height: the suspension acts only below the hover
// height, and the text shows what it measured.
TEST_F(HovercarTest, SuspensionAndTextByDistanceToTheGround)
{
    const float gravityOnly = -10.0f * kFrame;
    const struct
    {
        const char* name;
        float bottom, verticalSpeed;
        const char* text;
        float expectedSpeedChange;
    } cases[] = {
        {"nothing within the ray", 6.0f, 0.0f, "Distance above ground: (out of range)", gravityOnly},
        {"ground between 3 and 4.5", 4.0f, 0.0f, "Distance above ground: 4.000", gravityOnly},
        // Not closer than the hover height: no spring and no lift.
        {"ground exactly at the hover height", 3.0f, 0.0f, "Distance above ground: 3.000", gravityOnly},
        // Spring 50 x (3 - 2); gravity cancelled.
        {"in range, at rest", 2.0f, 0.0f, "Distance above ground: 2.000", 50.0f * 1.0f / kCarMass * kFrame},
        // Damped distance 2 + 0.25 x (-2) = 1.5.
        {"in range, falling", 2.0f, -2.0f, "Distance above ground: 1.500", 50.0f * 1.5f / kCarMass * kFrame},
        // Damped distance 2 + 0.25 x 6 = 3.5: the spring pulls down.
        {"in range, rising fast", 2.0f, 6.0f, "Distance above ground: 3.500", -50.0f * 0.5f / kCarMass * kFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddTestGround();
        PlaceCar(c.bottom, b2Vec2(0.0f, c.verticalSpeed));
        if (c.bottom == 3.0f) {
            ASSERT_EQ(MeasuredDistance(), 3.0f) << "the case needs a distance of exactly 3";
        }
        DrawLog log;
        RunFrame(scene.get(), settings, &log);

        std::vector<std::string> lines = log.ScreenLines();
        ASSERT_EQ(lines.size(), 3u); // the two scene lines and the title
        EXPECT_EQ(lines[0], "Press a/d to move left/right, w to fly upwards");
        EXPECT_EQ(lines[1], c.text);
        EXPECT_EQ(log.FindScreenText("Distance")->y, 45);
        EXPECT_EQ(hover->m_textLine, 60);
        EXPECT_NEAR(car->GetLinearVelocity().y - c.verticalSpeed, c.expectedSpeedChange, 1e-4f);
    }
}

// The suspension measures to the closest ground along its ray, whichever
// the world reports first: here a plank 1 below the car over a ground 3
// below it, made in either order.
TEST_F(HovercarTest, SuspensionMeasuresToTheClosestGround)
{
    const struct
    {
        const char* name;
        bool plankFirst;
    } cases[] = {{"plank made first", true}, {"ground made first", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.plankFirst)
            AddBlock(2.0f);
        AddTestGround();
        if (!c.plankFirst)
            AddBlock(2.0f);
        PlaceCar(3.0f, b2Vec2(0.0f, 0.0f));
        DrawLog log;
        RunFrame(scene.get(), settings, &log);
        ASSERT_NE(log.FindScreenText("Distance"), nullptr);
        EXPECT_EQ(log.FindScreenText("Distance")->text, "Distance above ground: 1.000");
        // Spring 50 x (3 - 1), gravity cancelled.
        EXPECT_NEAR(car->GetLinearVelocity().y, 50.0f * 2.0f / kCarMass * kFrame, 1e-4f);
    }
}

TEST_F(HovercarTest, RayIsDrawnWhiteBeforeTheWorld)
{
    DrawLog log;
    b2Vec2 p1 = car->GetWorldPoint(b2Vec2(0.0f, -0.5f));
    b2Vec2 p2 = car->GetWorldPoint(b2Vec2(0.0f, -5.0f));
    RunFrame(scene.get(), settings, &log);
    ASSERT_FALSE(log.calls.empty());
    const DrawCall& first = log.calls.front();
    EXPECT_EQ(first.kind, DrawKind::Segment);
    EXPECT_EQ(first.points[0], p1);
    EXPECT_EQ(first.points[1], p2);
    EXPECT_EQ(first.color.r, 1.0f);
    EXPECT_EQ(first.color.g, 1.0f);
    EXPECT_EQ(first.color.b, 1.0f);
    EXPECT_GT(log.Count(DrawKind::SolidPolygon), 0) << "the world is drawn after it";
}

// One frame high above everything (no suspension): gravity plus the keys.
TEST_F(HovercarTest, KeyForcesStopAtTheSpeedCaps)
{
    const float side = 50.0f / kCarMass * kFrame;
    const float up = 100.0f / kCarMass * kFrame;
    const float g = -10.0f * kFrame;
    const struct
    {
        const char* keys;
        b2Vec2 velocity;
        b2Vec2 expectedChange;
    } cases[] = {
        {"", b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, g)},
        {"a", b2Vec2(0.0f, 0.0f), b2Vec2(-side, g)},
        {"d", b2Vec2(0.0f, 0.0f), b2Vec2(side, g)},
        {"ad", b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, g)},
        {"w", b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, up + g)},
        {"wd", b2Vec2(0.0f, 0.0f), b2Vec2(side, up + g)},
        {"s", b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, g)}, // not bound here
        {"a", b2Vec2(-9.9f, 0.0f), b2Vec2(-side, g)},
        {"a", b2Vec2(-10.0f, 0.0f), b2Vec2(0.0f, g)},
        {"a", b2Vec2(10.0f, 0.0f), b2Vec2(-side, g)},
        {"d", b2Vec2(10.0f, 0.0f), b2Vec2(0.0f, g)},
        {"d", b2Vec2(-10.0f, 0.0f), b2Vec2(side, g)},
        {"w", b2Vec2(0.0f, 10.0f), b2Vec2(0.0f, g)},
        {"w", b2Vec2(0.0f, -10.0f), b2Vec2(0.0f, up + g)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.keys << "' at " << c.velocity.x << ", " << c.velocity.y);
        SetUp();
        car->SetTransform(b2Vec2(0.0f, 200.0f), 0.0f);
        car->SetLinearVelocity(c.velocity);
        Press(c.keys);
        RunFrame(scene.get(), settings);
        b2Vec2 change = car->GetLinearVelocity() - c.velocity;
        EXPECT_NEAR(change.x, c.expectedChange.x, 1e-4f);
        EXPECT_NEAR(change.y, c.expectedChange.y, 1e-4f);
    }
}

TEST_F(HovercarTest, ReleasingAKeyStopsItsPush)
{
    car->SetTransform(b2Vec2(0.0f, 200.0f), 0.0f);
    Press("dw");
    hover->KeyboardUp('d');
    hover->KeyboardUp('w');
    EXPECT_EQ(hover->m_keyFlags, 0);
    RunFrame(scene.get(), settings);
    EXPECT_EQ(car->GetLinearVelocity().x, 0.0f);
    EXPECT_NEAR(car->GetLinearVelocity().y, -10.0f * kFrame, 1e-5f);
}

// Left alone, the car settles about 3 units above the ground below it.
TEST_F(HovercarTest, CarSettlesAtTheHoverHeight)
{
    DropLooseBoxes();
    for (int i = 0; i < 600; ++i)
        RunFrame(scene.get(), settings);
    for (int i = 0; i < 60; ++i) {
        DrawLog log;
        RunFrame(scene.get(), settings, &log);
        float shown = 0.0f;
        ASSERT_EQ(sscanf(log.FindScreenText("Distance above ground: ")->text.c_str(),
                         "Distance above ground: %f", &shown), 1);
        EXPECT_NEAR(shown, 3.0f, 0.1f);
        EXPECT_LT(std::fabs(car->GetLinearVelocity().y), 0.5f);
    }
}

} // namespace
