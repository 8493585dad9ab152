#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

namespace {

// A scene with one box resting on the floor.
class BoxScene : public Test
{
public:
    BoxScene()
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0.0f, 5.0f);
        box = m_world->CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        box->CreateFixture(&shape, 1.0f);
    }
    b2Body* box;
};

TEST(TestStep, ZeroHertzStepsTheWorldWithoutCounting)
{
    BoxScene scene;
    Settings settings;
    settings.hz = 0.0f;
    RunFrame(&scene, settings);
    EXPECT_EQ(scene.m_stepCount, 0);
    EXPECT_FLOAT_EQ(scene.box->GetPosition().y, 5.0f);
}

} // namespace
