// Frames and drawing records of the geometry scenes, for their tests.
#pragma once

#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

template <class Scene>
std::unique_ptr<Scene> Build(const char* title)
{
    std::unique_ptr<Scene> scene = CreateSceneAs<Scene>(title);
    EXPECT_NE(scene, nullptr) << title << " is not built by the expected class";
    return scene;
}

// Screen lines of a logged frame, without the title the frame draws last.
inline std::vector<std::string> LinesBelowTitle(const DrawLog& log, const char* title)
{
    std::vector<std::string> lines = log.ScreenLines();
    EXPECT_FALSE(lines.empty());
    if (lines.empty())
        return lines;
    EXPECT_EQ(lines.back(), title);
    lines.pop_back();
    return lines;
}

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

inline void RunFrames(Test* scene, Settings& settings, int frames)
{
    for (int i = 0; i < frames; ++i)
        RunFrame(scene, settings);
}
