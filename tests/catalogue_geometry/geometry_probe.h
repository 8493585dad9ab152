// Frames and drawing records of the geometry scenes, for their tests.
#pragma once

#include "tests/support/frames.h"
#include "tests/support/scene_cast.h"
#include "tests/support/scene_driver.h"
#include "tests/support/scene_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline bool SameColour(const b2Color& a, const b2Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The calls of one kind, optionally only those of one colour.
inline std::vector<DrawCall> CallsOf(const DrawLog& log, DrawKind kind)
{
    std::vector<DrawCall> calls;
    for (const DrawCall& call : log.calls)
        if (call.kind == kind)
            calls.push_back(call);
    return calls;
}

inline std::vector<DrawCall> CallsOf(const DrawLog& log, DrawKind kind, const b2Color& colour)
{
    std::vector<DrawCall> calls;
    for (const DrawCall& call : CallsOf(log, kind))
        if (SameColour(call.color, colour))
            calls.push_back(call);
    return calls;
}
