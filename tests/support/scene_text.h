// The overlay lines a frame draws at the top left of the screen, read from
// its draw log.
#pragma once

#include "tests/support/recording_target.h"
#include "framework/test.h"

#include <ostream>
#include <string>
#include <vector>

// A row of a text test's table: a scene and the lines it draws.
struct SceneLines
{
    const char* title;
    std::vector<std::string> lines;
};

void PrintTo(const SceneLines& c, std::ostream* os);

// The screen lines of a frame from the top, without the title, which the
// frame draws last (a missing title is a test failure).
std::vector<std::string> LinesBelowTitle(const DrawLog& log, const char* title);

// The base step's pause line, then these.
std::vector<std::string> WithPauseLine(const std::vector<std::string>& lines);

// The frame's first screen lines are these, drawn at the left margin, line i
// at y = 30 + 15 i, and the scene's text line stands right below the last.
void ExpectLinesFromTheTop(const DrawLog& log, const std::vector<std::string>& lines, const Test& scene);

// One frame of the scene with these settings draws exactly these lines above
// the title, placed as ExpectLinesFromTheTop says.
void ExpectFrameLines(Test* scene, Settings settings, const char* title, const std::vector<std::string>& lines);

// The same for the first frame of a scene built afresh from its registry row.
void ExpectFirstFrameLines(const char* title, Settings settings, const std::vector<std::string>& lines);
