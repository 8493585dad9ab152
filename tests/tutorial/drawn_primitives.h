// The lines and points a frame draws, as a drawing target receives them:
// line batches split into their segments (an odd last end draws nothing),
// with per-vertex colours, in world coordinates.
#pragma once

#include "tests/support/scene_driver.h"

#include <vector>

struct DrawnVertex
{
    b2Vec2 position; // world coordinates
    b2Color color;
};

enum class DrawnKind
{
    Point,
    Line,
};

struct DrawnPrimitive
{
    DrawnKind kind;
    std::vector<DrawnVertex> vertices;
};

// True when the colour matches (r, g, b, a) to 1e-3.
bool HasColor(const DrawnVertex& vertex, float r, float g, float b, float a = 1.0f);

// Runs one frame like the shell (RunFrame) and returns its lines (line
// batches, segments, transforms) and points (plain and round); the world's
// shapes and text are left out.
std::vector<DrawnPrimitive> CaptureFrame(Test* test, Settings& settings, DrawLog* log = nullptr);

// Every primitive of this kind whose vertices all have this colour, in order.
std::vector<DrawnPrimitive> Select(const std::vector<DrawnPrimitive>& primitives, DrawnKind kind,
                                      float r, float g, float b, float a = 1.0f);
