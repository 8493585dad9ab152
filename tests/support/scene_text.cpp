/*
 * Checks the overlay text of a frame. A scene is run for one frame into a DrawLog, which is then
 * read twice: once as strings, with the title split off the end, and once as draw calls, for the
 * position of each line.
 */
#include "tests/support/scene_text.h"

#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const int k_firstLineY = 30;
const int k_lineSpacing = 15;
const int k_leftMargin = 5;

} // namespace

void PrintTo(const SceneLines& c, std::ostream* os)
{
    *os << c.title;
}

std::vector<std::string> LinesBelowTitle(const DrawLog& log, const char* title)
{
    std::vector<std::string> lines = log.ScreenLines();
    EXPECT_FALSE(lines.empty());
    // An empty log has already failed the test; back() and pop_back() on an empty vector would be
    // undefined.
    if (lines.empty())
        return lines;
    EXPECT_EQ(lines.back(), title);
    lines.pop_back();
    return lines;
}

std::vector<std::string> WithPauseLine(const std::vector<std::string>& lines)
{
    std::vector<std::string> paused = {"****PAUSED****"};
    paused.insert(paused.end(), lines.begin(), lines.end());
    return paused;
}

void ExpectLinesFromTheTop(const DrawLog& log, const std::vector<std::string>& lines, const Test& scene)
{
    std::vector<const DrawCall*> texts;
    for (const DrawCall& call : log.calls)
        if (call.kind == DrawKind::ScreenText)
            texts.push_back(&call);
    // The title is screen text too, so there may be more texts than lines; fewer would make the
    // indexing below run past the end.
    ASSERT_GE(texts.size(), lines.size()) << "the frame drew fewer screen lines";
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(texts[i]->text, lines[i]) << "line " << i;
        EXPECT_EQ(texts[i]->x, k_leftMargin) << lines[i];
        EXPECT_EQ(texts[i]->y, k_firstLineY + k_lineSpacing * int(i)) << lines[i];
    }
    // Two lines, at 30 and 45, leave the text line at 60.
    EXPECT_EQ(scene.m_textLine, k_firstLineY + k_lineSpacing * int(lines.size()));
}

void ExpectFrameLines(Test* scene, Settings settings, const char* title, const std::vector<std::string>& lines)
{
    DrawLog log;
    RunFrame(scene, settings, &log, title);
    EXPECT_EQ(LinesBelowTitle(log, title), lines);
    ExpectLinesFromTheTop(log, lines, *scene);
}

void ExpectFirstFrameLines(const char* title, Settings settings, const std::vector<std::string>& lines)
{
    std::unique_ptr<Test> scene = CreateScene(title);
    ASSERT_TRUE(scene);
    ExpectFrameLines(scene.get(), settings, title, lines);
}
