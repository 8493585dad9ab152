// The convex hull of eight random points, each labelled with its index; g
// draws new points, a draws new ones every frame.
#pragma once

#include "scenes/catalogue/shapes/shapes_helpers.h"

class ConvexHull : public Test
{
public:
    enum
    {
        e_count = b2_maxPolygonVertices
    };

    ConvexHull()
    {
        GeneratePoints();
        m_autoGenerate = false;
    }

    void Keyboard(unsigned char key) override
    {
        if (key == 'a')
            m_autoGenerate = !m_autoGenerate;
        else if (key == 'g')
            GeneratePoints();
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);

        m_debugDraw.DrawString(5, m_textLine, "Press g to generate a new random convex hull");
        m_textLine += 15;

        // Points that span no area (all on one line, or welded into fewer
        // than three) have no hull; the library would abort on them.
        if (compat::IsValidPolygon(m_hullPoints, e_count)) {
            b2PolygonShape hull;
            hull.Set(m_hullPoints, e_count);
            m_debugDraw.DrawPolygon(hull.m_vertices, hull.m_count, b2Color(0.9f, 0.9f, 0.9f));
        }

        for (int32 i = 0; i < e_count; ++i) {
            m_debugDraw.DrawPoint(m_hullPoints[i], 2.0f, b2Color(0.9f, 0.5f, 0.5f));
            m_debugDraw.DrawString(m_hullPoints[i] + b2Vec2(0.05f, 0.05f), "%d", i);
        }

        if (m_autoGenerate)
            GeneratePoints();
    }

    static Test* Create() { return new ConvexHull; }

    b2Vec2 m_hullPoints[e_count];
    bool m_autoGenerate;

private:
    // Random points in the square from (-8, -8) to (8, 8): values drawn
    // beyond it land on its edge.
    void GeneratePoints()
    {
        const float32 bound = 8.0f;
        for (int32 i = 0; i < e_count; ++i) {
            float32 x = 10.0f * RandomSigned();
            float32 y = 10.0f * RandomSigned();
            m_hullPoints[i].Set(b2Clamp(x, -bound, bound), b2Clamp(y, -bound, bound));
        }
    }
};
