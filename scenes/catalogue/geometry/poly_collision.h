// The contact manifold between a small fixed box and a box that the keys move and turn.
#pragma once

#include "scenes/scene_helpers.h"

// Computes the contact points of two boxes from their shapes and transforms alone, without bodies
// or fixtures. Keys change the moving box's position and angle, from which its transform is
// rebuilt. Each step computes the manifold afresh, so no contact state carries over between
// frames.
class PolyCollision : public Test
{
public:
    PolyCollision()
    {
        // SetAsBox takes half-widths: this box is 0.4 by 0.8, the moving one 1 by 1.
        m_fixedPoly.SetAsBox(0.2f, 0.4f);
        m_movingPoly.SetAsBox(0.5f, 0.5f);
        m_fixedXf.SetIdentity();
        m_movingPos.Set(19.345284f, 1.5632932f);
        m_movingAngle = 1.9160721f;
        m_movingXf.Set(m_movingPos, m_movingAngle);
    }

    void Keyboard(unsigned char key) override
    {
        NudgePose(key, m_movingPos, m_movingAngle);
        m_movingXf.Set(m_movingPos, m_movingAngle);
    }

    // Pure geometry: the world is neither stepped nor drawn.
    void Step(Settings* settings) override
    {
        B2_NOT_USED(settings);

        b2Manifold manifold;
        b2CollidePolygons(&manifold, &m_fixedPoly, m_fixedXf, &m_movingPoly, m_movingXf);
        b2WorldManifold worldManifold;
        // The manifold holds local coordinates, so world points need both transforms and radii.
        // Without contact the points stay unset, so the drawing loop must stop at pointCount.
        worldManifold.Initialize(&manifold, m_fixedXf, m_fixedPoly.m_radius, m_movingXf, m_movingPoly.m_radius);

        m_debugDraw.DrawString(5, m_textLine, "point count = %d", manifold.pointCount);
        m_textLine += 15;

        const b2Color outline(0.9f, 0.9f, 0.9f);
        DrawPolygonOutline(m_debugDraw, m_fixedPoly, m_fixedXf, outline);
        DrawPolygonOutline(m_debugDraw, m_movingPoly, m_movingXf, outline);

        for (int32 i = 0; i < manifold.pointCount; ++i)
            m_debugDraw.DrawPoint(worldManifold.points[i], 4.0f, b2Color(0.9f, 0.3f, 0.3f));
    }

    static Test* Create() { return new PolyCollision; }

    b2PolygonShape m_fixedPoly;
    b2PolygonShape m_movingPoly;
    b2Transform m_fixedXf;
    b2Transform m_movingXf;
    b2Vec2 m_movingPos;
    float32 m_movingAngle;
};
