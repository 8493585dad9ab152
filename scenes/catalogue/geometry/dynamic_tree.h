// A dynamic AABB tree of 128 boxes with an area query and a ray cast, churned at will by random changes.
#pragma once

#include "scenes/scene_helpers.h"

#include <cstdlib>

class DynamicTreeTest : public Test
{
public:
    enum
    {
        e_boxCount = 128,
        e_actionsPerFrame = 32,
    };

    // One box; its proxy's user data points back to it.
    struct TreeBox
    {
        b2AABB box;
        float32 hitFraction; // where the ray hit it this frame; 1 when not hit
        bool inQuery;        // overlaps the query box this frame
        int32 proxy;         // b2_nullNode while not in the tree
    };

    DynamicTreeTest()
    {
        m_areaExtent = 15.0f;
        m_boxHalfSize = 0.5f;

        // The same layout every time, and the same random stream after it
        // for the scenes created later.
        srand(888);

        for (TreeBox& treeBox : m_treeBoxes) {
            RandomBox(&treeBox.box);
            treeBox.hitFraction = 1.0f;
            treeBox.inQuery = false;
            treeBox.proxy = m_boxTree.CreateProxy(treeBox.box, &treeBox);
        }

        m_queryBox.lowerBound.Set(-3.0f, m_areaExtent - 4.0f);
        m_queryBox.upperBound.Set(5.0f, m_areaExtent + 6.0f);

        m_ray.p1.Set(-5.0f, m_areaExtent + 5.0f);
        m_ray.p2.Set(7.0f, m_areaExtent - 4.0f);
        m_ray.maxFraction = 1.0f;

        m_rayHit = nullptr;
        m_frameCount = 0;
        m_autoMode = false;
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'a': m_autoMode = !m_autoMode; break;
        case 'c': AddRandomBox(); break;
        case 'd': RemoveRandomBox(); break;
        case 'm': MoveRandomBox(); break;
        default: break;
        }
    }

    // The tree alone, without the world: pause and the overlay do not apply.
    void Step(Settings* settings) override
    {
        B2_NOT_USED(settings);

        m_rayHit = nullptr;
        for (TreeBox& treeBox : m_treeBoxes) {
            treeBox.hitFraction = 1.0f;
            treeBox.inQuery = false;
        }

        if (m_autoMode)
            for (int32 i = 0; i < e_actionsPerFrame; ++i)
                RandomAction();

        m_boxTree.Query(this, m_queryBox);
        m_boxTree.RayCast(this, m_ray);

        DrawBoxes();
        DrawProbes();

        m_debugDraw.DrawString(5, m_textLine, "dynamic tree height = %d", m_boxTree.GetHeight());
        m_textLine += 15;

        ++m_frameCount;
    }

    // Tree query callback: marks a box that overlaps the query box (its exact
    // bounds, not the tree's enlarged ones).
    bool QueryCallback(int32 proxyId)
    {
        TreeBox* treeBox = static_cast<TreeBox*>(m_boxTree.GetUserData(proxyId));
        treeBox->inQuery = b2TestOverlap(m_queryBox, treeBox->box);
        return true;
    }

    // Tree ray-cast callback: returning the hit fraction clips the ray there,
    // so the last box recorded is the first one along the ray.
    float32 RayCastCallback(const b2RayCastInput& input, int32 proxyId)
    {
        TreeBox* treeBox = static_cast<TreeBox*>(m_boxTree.GetUserData(proxyId));
        b2RayCastOutput output;
        if (!treeBox->box.RayCast(&output, input))
            return input.maxFraction;
        m_rayHit = treeBox;
        treeBox->hitFraction = output.fraction;
        return output.fraction;
    }

    static Test* Create() { return new DynamicTreeTest; }

    float32 m_areaExtent;
    float32 m_boxHalfSize;
    b2DynamicTree m_boxTree;
    b2AABB m_queryBox;
    b2RayCastInput m_ray;
    TreeBox* m_rayHit;
    TreeBox m_treeBoxes[e_boxCount];
    int32 m_frameCount;
    bool m_autoMode;

private:
    // A 1 by 1 box with its lower corner in x [-15, 15], y [0, 30].
    void RandomBox(b2AABB* box)
    {
        float32 x = RandomInRange(-m_areaExtent, m_areaExtent);
        float32 y = RandomInRange(0.0f, 2.0f * m_areaExtent);
        box->lowerBound.Set(x, y);
        box->upperBound = box->lowerBound + b2Vec2(2.0f * m_boxHalfSize, 2.0f * m_boxHalfSize);
    }

    // Shifts a box by up to half a unit each way, keeping its centre inside
    // the area.
    void JiggleBox(b2AABB* box)
    {
        float32 dx = RandomInRange(-0.5f, 0.5f);
        float32 dy = RandomInRange(-0.5f, 0.5f);
        Shift(box, b2Vec2(dx, dy));

        b2Vec2 c0 = box->GetCenter();
        b2Vec2 c = b2Clamp(c0, b2Vec2(-m_areaExtent, 0.0f), b2Vec2(m_areaExtent, 2.0f * m_areaExtent));
        Shift(box, c - c0);
    }

    static void Shift(b2AABB* box, const b2Vec2& d)
    {
        box->lowerBound += d;
        box->upperBound += d;
    }

    // The three churn operations each try up to 128 random slots and act on
    // the first that fits, so with few candidates they may do nothing.
    void AddRandomBox()
    {
        for (int32 i = 0; i < e_boxCount; ++i) {
            TreeBox& treeBox = m_treeBoxes[rand() % e_boxCount];
            if (treeBox.proxy == b2_nullNode) {
                RandomBox(&treeBox.box);
                treeBox.proxy = m_boxTree.CreateProxy(treeBox.box, &treeBox);
                return;
            }
        }
    }

    void RemoveRandomBox()
    {
        for (int32 i = 0; i < e_boxCount; ++i) {
            TreeBox& treeBox = m_treeBoxes[rand() % e_boxCount];
            if (treeBox.proxy != b2_nullNode) {
                m_boxTree.DestroyProxy(treeBox.proxy);
                treeBox.proxy = b2_nullNode;
                return;
            }
        }
    }

    void MoveRandomBox()
    {
        for (int32 i = 0; i < e_boxCount; ++i) {
            TreeBox& treeBox = m_treeBoxes[rand() % e_boxCount];
            if (treeBox.proxy == b2_nullNode)
                continue;
            b2AABB old = treeBox.box;
            JiggleBox(&treeBox.box);
            b2Vec2 displacement = treeBox.box.GetCenter() - old.GetCenter();
            m_boxTree.MoveProxy(treeBox.proxy, treeBox.box, displacement);
            return;
        }
    }

    // Mostly moves: one chance in twenty each to add or remove a box.
    void RandomAction()
    {
        switch (rand() % 20) {
        case 0: AddRandomBox(); break;
        case 1: RemoveRandomBox(); break;
        default: MoveRandomBox(); break;
        }
    }

    void DrawBoxes()
    {
        for (TreeBox& treeBox : m_treeBoxes) {
            if (treeBox.proxy == b2_nullNode)
                continue;
            bool hit = &treeBox == m_rayHit;
            b2Color colour(0.9f, 0.9f, 0.9f);
            if (hit && treeBox.inQuery)
                colour.Set(0.9f, 0.6f, 0.6f);
            else if (hit)
                colour.Set(0.6f, 0.9f, 0.6f);
            else if (treeBox.inQuery)
                colour.Set(0.6f, 0.6f, 0.9f);
            m_debugDraw.DrawAABB(&treeBox.box, colour);
        }
    }

    // The query box, the ray with its green start and red end, and the blue
    // point where it first hits a box.
    void DrawProbes()
    {
        const b2Color grey(0.7f, 0.7f, 0.7f);
        m_debugDraw.DrawAABB(&m_queryBox, grey);
        m_debugDraw.DrawSegment(m_ray.p1, m_ray.p2, grey);
        m_debugDraw.DrawPoint(m_ray.p1, 6.0f, b2Color(0.2f, 0.9f, 0.2f));
        m_debugDraw.DrawPoint(m_ray.p2, 6.0f, b2Color(0.9f, 0.2f, 0.2f));
        if (m_rayHit) {
            b2Vec2 p = m_ray.p1 + m_rayHit->hitFraction * (m_ray.p2 - m_ray.p1);
            m_debugDraw.DrawPoint(p, 6.0f, b2Color(0.2f, 0.2f, 0.9f));
        }
    }
};
