/*
 * Checks that DebugDraw hands its calls to whichever draw target is installed at that moment. A
 * RecordingTarget installs itself when constructed, writes what it receives to a DrawLog, and puts
 * the previous target back when destroyed. The scopes in these tests therefore decide who receives
 * a call, and each log is declared before its target so that it outlives it.
 */
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(DebugDraw, LongTextIsTruncatedToTheBuffer)
{
    DebugDraw draw;
    DrawLog log;
    auto recording = std::make_unique<RecordingTarget>(log);
    // Far longer than the text buffer: of 400 characters 127 survive, which with the terminating
    // null makes 128. Both the screen and the world form must cut the text rather than overrun.
    std::string longText(400, 'x');
    draw.DrawString(5, 30, "%s", longText.c_str());
    draw.DrawString(b2Vec2(1.0f, 1.0f), "%s", longText.c_str());
    recording.reset();
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].text, std::string(127, 'x'));
    EXPECT_EQ(log.calls[1].text, std::string(127, 'x'));
    EXPECT_EQ(log.calls[1].kind, DrawKind::WorldText);
}

// Each call reaches the installed target once, as a call of its own kind
// with its own arguments, in order; once the target is gone, nothing
// reaches it.
TEST(DebugDraw, EveryCallReachesTheInstalledTargetAndNoneAfterIt)
{
    DebugDraw draw;
    const b2Color colour(0.1f, 0.2f, 0.3f);
    const b2Vec2 triangle[3] = {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(0, 1)};
    // The middle end has an alpha of 0.5, unlike its neighbours, so a lost or swapped colour shows
    // in the check below.
    const LineEnd ends[3] = {{b2Vec2(1, 2), colour}, {b2Vec2(3, 4), b2Color(1, 1, 1, 0.5f)}, {b2Vec2(5, 6), colour}};
    b2AABB box;
    box.lowerBound.Set(-1, -2);
    box.upperBound.Set(3, 4);
    // Called twice, once with a target installed and once without. The order here must match
    // kinds, and the numbered checks below use the same positions.
    auto drawEverything = [&] {
        draw.DrawPolygon(triangle, 3, colour);
        draw.DrawSolidPolygon(triangle, 3, colour);
        draw.DrawCircle(b2Vec2(1, 1), 2.0f, colour);
        draw.DrawSolidCircle(b2Vec2(1, 1), 2.0f, b2Vec2(0, 1), colour);
        draw.DrawSegment(b2Vec2(1, 1), b2Vec2(2, 2), colour);
        draw.DrawTransform(b2Transform(b2Vec2(3, 3), b2Rot(0.5f)));
        draw.DrawPoint(b2Vec2(4, 4), 5.0f, colour);
        draw.DrawString(7, 8, "screen %d", 1);
        draw.DrawString(b2Vec2(9, 9), "world %d", 2);
        draw.DrawAABB(&box, colour);
        draw.DrawRoundPoint(b2Vec2(6, 6), 3.0f, colour);
        draw.DrawLines(ends, 3, LinePlacement{b2Vec2(1, 0), 90.0f});
    };

    DrawLog log;
    {
        RecordingTarget recording(log);
        drawEverything();
    }
    const DrawKind kinds[] = {DrawKind::Polygon,   DrawKind::SolidPolygon, DrawKind::Circle,     DrawKind::SolidCircle,
                              DrawKind::Segment,   DrawKind::Transform,    DrawKind::Point,      DrawKind::ScreenText,
                              DrawKind::WorldText, DrawKind::AABB,         DrawKind::RoundPoint, DrawKind::Lines};
    // Guards the fixed indexes that follow, up to 11.
    ASSERT_EQ(log.calls.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(log.calls[i].kind, kinds[i]) << "call " << i;
    EXPECT_EQ(log.calls[0].points.size(), 3u);
    EXPECT_EQ(log.calls[1].points[2], triangle[2]);
    EXPECT_EQ(log.calls[3].size, 2.0f);
    EXPECT_EQ(log.calls[3].axis, b2Vec2(0, 1));
    EXPECT_EQ(log.calls[5].transform.p, b2Vec2(3, 3));
    EXPECT_EQ(log.calls[6].size, 5.0f);
    EXPECT_EQ(log.calls[7].text, "screen 1");
    EXPECT_EQ(log.calls[7].x, 7);
    EXPECT_EQ(log.calls[7].y, 8);
    EXPECT_EQ(log.calls[8].text, "world 2");
    const std::vector<b2Vec2> corners = {b2Vec2(-1, -2), b2Vec2(3, -2), b2Vec2(3, 4), b2Vec2(-1, 4)};
    // The box is recorded as its four corners, counter-clockwise from the lower bound.
    EXPECT_EQ(log.calls[9].points, corners);
    EXPECT_EQ(log.calls[10].size, 3.0f);
    ASSERT_EQ(log.calls[11].ends.size(), 3u);
    EXPECT_EQ(log.calls[11].ends[1].color.a, 0.5f);
    EXPECT_EQ(log.calls[11].placement.position, b2Vec2(1, 0));
    EXPECT_EQ(log.calls[11].placement.degrees, 90.0f);

    EXPECT_EQ(CurrentDrawTarget(), nullptr) << "the recording put back the target before it (none)";
    // Empties the log so that anything found in it afterwards must come from the second run.
    log.Clear();
    drawEverything();
    EXPECT_TRUE(log.calls.empty());
}

// A recording target passes every call on to the target that was installed
// before it, and puts that one back when it goes.
TEST(DebugDraw, RecordingTargetsNestAndPassCallsOn)
{
    DrawLog outer, inner;
    DebugDraw draw;
    {
        RecordingTarget first(outer);
        {
            RecordingTarget second(inner);
            // Arrives at the inner target first, which passes it on, so both logs hold the point.
            draw.DrawPoint(b2Vec2(1, 1), 2.0f, b2Color(1, 1, 1));
        }
        EXPECT_EQ(CurrentDrawTarget(), &first);
        draw.DrawString(5, 30, "after");
    }
    // Still one call: the text was drawn after the inner target had gone, so only the outer log
    // has it.
    EXPECT_EQ(inner.calls.size(), 1u);
    ASSERT_EQ(outer.calls.size(), 2u);
    EXPECT_EQ(outer.calls[0].kind, DrawKind::Point);
    EXPECT_EQ(outer.ScreenLines(), std::vector<std::string>{"after"});
}

} // namespace
