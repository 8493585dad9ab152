// The "Sticky projectiles" scene built afresh for each test, with the
// targets found and frames run as the shell runs them.
#pragma once

#include "scenes/tutorial/sticky_projectiles.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline const float kFrame = 1.0f / 60.0f;

// Compares addresses without reading through body, so it may be asked about a body the world has
// destroyed. A body created later could take over the same address.
inline bool InWorld(b2World* world, const b2Body* body)
{
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b == body)
            return true;
    return false;
}

inline int FixtureCount(b2Body* body)
{
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        ++n;
    return n;
}

// Weld joints that hold this body.
inline std::vector<b2WeldJoint*> WeldsOn(b2Body* body)
{
    std::vector<b2WeldJoint*> welds;
    // A joint stands in the lists of both its bodies, so a weld is found from either end.
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
        if (e->joint->GetType() == e_weldJoint)
            welds.push_back(static_cast<b2WeldJoint*>(e->joint));
    return welds;
}

class StickyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // This global outlives the scene, so it is set before each test and again afterwards;
        // otherwise one test's choice would reach the next.
        g_showArrowGraphic = true;
        scene = CreateScene("Sticky projectiles");
        ASSERT_NE(scene, nullptr);
        sticky = dynamic_cast<tamrel_StickyProjectiles*>(scene.get());
        ASSERT_NE(sticky, nullptr);
        world = sticky->m_world;
        post = BodyAt(b2Vec2(0.0f, 5.0f), b2_staticBody);
        hanging1 = BodyAt(b2Vec2(15.0f, 20.0f), b2_dynamicBody);
        hanging2 = BodyAt(b2Vec2(25.0f, 40.0f), b2_dynamicBody);
        ball = BodyAt(b2Vec2(40.0f, 54.75f), b2_dynamicBody);
    }

    void TearDown() override { g_showArrowGraphic = true; }

    // Positions are compared exactly, which works while the bodies still stand where the scene put
    // them, so SetUp looks them up before any frame runs.
    b2Body* BodyAt(const b2Vec2& p, b2BodyType type)
    {
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == type && b->GetPosition() == p && b != sticky->m_loadedArrow)
                return b;
        ADD_FAILURE() << "no body at " << p.x << ", " << p.y;
        return nullptr;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            RunFrame(scene.get(), settings);
    }

    // Runs a frame of its own to collect the text, so each call is one more frame for the scene.
    std::vector<std::string> Lines()
    {
        DrawLog log;
        RunFrame(scene.get(), settings, &log);
        std::vector<std::string> lines = log.ScreenLines();
        lines.pop_back(); // the title
        return lines;
    }

    // Also costs a frame. When nothing matches, the returned text names the prefix, so a failed
    // comparison shows what was looked for.
    std::string Line(const std::string& prefix)
    {
        DrawLog log;
        RunFrame(scene.get(), settings, &log);
        const DrawCall* call = log.FindScreenText(prefix);
        return call ? call->text : "(no line " + prefix + ")";
    }

    b2Body* Fire()
    {
        // Relies on the key adding the new arrow at the back of m_flyingArrows; back() on an empty
        // list is undefined.
        sticky->Keyboard('q');
        return sticky->m_flyingArrows.back();
    }

    // A fired arrow moved to a pose of the test's choosing.
    b2Body* ArrowAt(const b2Vec2& position, float angle, const b2Vec2& velocity)
    {
        b2Body* arrow = Fire();
        arrow->SetTransform(position, angle);
        arrow->SetLinearVelocity(velocity);
        arrow->SetAngularVelocity(0.0f);
        return arrow;
    }

    // Runs frames until the arrow is welded (true) or the frames run out.
    bool WeldedWithin(b2Body* arrow, int frames)
    {
        // Looks after each frame and stops at the first that ends with a weld. The arrow must stay
        // in the world meanwhile, as its joint list is read each time.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (!WeldsOn(arrow).empty())
                return true;
        }
        return false;
    }

    Settings settings;
    // The leading :: is needed: inside this class plain Test means testing::Test, the fixture's
    // base. This pointer owns the scene, and the raw ones below own nothing.
    std::unique_ptr<::Test> scene;
    tamrel_StickyProjectiles* sticky = nullptr;
    b2World* world = nullptr;
    b2Body* post = nullptr;
    b2Body* hanging1 = nullptr;
    b2Body* hanging2 = nullptr;
    b2Body* ball = nullptr;
};
