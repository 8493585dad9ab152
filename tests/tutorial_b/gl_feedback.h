// Records the OpenGL primitives a frame draws, through OpenGL's feedback
// mode, so tests see a scene's own immediate-mode drawing as the driver
// receives it (after the GL_LINES pairing, with per-vertex colours).
#pragma once

#include "tests/support/scene_driver.h"

#include <vector>

struct FeedbackVertex
{
    b2Vec2 position; // world coordinates
    b2Color color;
};

enum class FeedbackKind
{
    Point,
    Line,
    Polygon,
    Other,
};

struct FeedbackPrimitive
{
    FeedbackKind kind;
    std::vector<FeedbackVertex> vertices;
};

// True when the colour matches (r, g, b, a) to 1e-3.
bool HasColor(const FeedbackVertex& vertex, float r, float g, float b, float a = 1.0f);

// Runs one frame like the shell (RunFrame) under a world projection from
// (-200, -200) to (200, 200) and returns what it drew; anything outside that
// box is clipped away.
std::vector<FeedbackPrimitive> CaptureFrame(Test* test, Settings& settings, DrawLog* log = nullptr);

// Every primitive of this kind whose vertices all have this colour, in order.
std::vector<FeedbackPrimitive> Select(const std::vector<FeedbackPrimitive>& primitives, FeedbackKind kind,
                                      float r, float g, float b, float a = 1.0f);
