// Registry rows, keys and overlay text of the six shape and query scenes.
#include "scenes/catalogue/shapes/compound_shapes.h"
#include "scenes/catalogue/shapes/convex_hull.h"
#include "scenes/catalogue/shapes/edge_shapes.h"
#include "scenes/catalogue/shapes/poly_shapes.h"
#include "scenes/catalogue/shapes/ray_cast.h"
#include "scenes/catalogue/shapes/shape_editing.h"
#include "tests/catalogue_shapes/shapes_probe.h"
#include "tests/support/scene_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds catalogue scenes by title and checks three things: that the object has the expected
// class, that a paused drawing changes for the bound keys and for no others, and that the overlay
// shows the expected lines. Each check walks a table whose rows pair a title with its
// expectations. A scene goes through CreateScene, then PressKeys, then frames, and the state
// recorded after the preparing keys is the base for what follows. Key checks compare whole
// drawings, so the random seed must be set before a scene is built.
struct RowCase
{
    const char* title;
    bool (*isItsClass)(::Test*);
};

// A dynamic_cast on a pointer yields null for another class instead of throwing. Each
// instantiation has the same signature, so scenes of unrelated classes fit one table of function
// pointers.
template <class Scene>
bool IsA(::Test* test)
{
    return dynamic_cast<Scene*>(test) != nullptr;
}

// In list order.
const RowCase kRows[] = {
    {"Ray-Cast", IsA<RayCast>},         {"Convex Hull", IsA<ConvexHull>}, {"Shape Editing", IsA<ShapeEditing>},
    {"Polygon Shapes", IsA<PolyShapes>}, {"Edge Shapes", IsA<EdgeShapes>}, {"Compound Shapes", IsA<CompoundShapes>},
};

// Their places in the list: tests/all_scenes/test_registry.cpp.
TEST(ShapesRegistry, EachTitleBuildsItsClass)
{
    for (const RowCase& row : kRows) {
        SCOPED_TRACE(row.title);
        std::unique_ptr<::Test> scene = CreateScene(row.title);
        ASSERT_TRUE(scene);
        EXPECT_TRUE(row.isItsClass(scene.get()));
    }
}

// ---- keys -------------------------------------------------------------------

struct KeyCase
{
    const char* title;
    const char* boundKeys;
    // Keys pressed first so that each bound key has something to act on.
    const char* setup;
};

const KeyCase kKeyCases[] = {
    {"Polygon Shapes", "12345ad", "12"},
    {"Edge Shapes", "12345d", "1"},
    {"Ray-Cast", "12345dm", "2"},
    {"Shape Editing", "cds", ""},
    {"Compound Shapes", "", ""},
    {"Convex Hull", "ag", ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.title;
}

class ShapesKeys : public testing::TestWithParam<KeyCase>
{
protected:
    // A paused frame with the world drawn, and the one after it: a key's
    // effect shows in one of them (auto-generated hull points show a frame
    // late).
    void DrawTwoFrames(::Test* scene, DrawLog& first, DrawLog& second)
    {
        RunFrame(scene, m_settings, &first);
        RunFrame(scene, m_settings, &second);
    }

    // Advances the scene by two frames, so it relies on a paused scene redrawing itself
    // identically. Both frames must match: when an effect shows a frame late, the first still
    // equals the old drawing and only the second gives it away.
    bool LooksTheSame(::Test* scene, const DrawLog& before)
    {
        DrawLog first, second;
        DrawTwoFrames(scene, first, second);
        return SameDrawing(before, first) && SameDrawing(before, second);
    }

    // The initializer may call a function declared further down because it is compiled with the
    // class complete, and that function is static, so it needs no finished object.
    Settings m_settings = PausedWithWorld();

    static Settings PausedWithWorld()
    {
        Settings settings;
        settings.pause = 1;
        return settings;
    }
};

TEST_P(ShapesKeys, OnlyTheBoundKeysChangeWhatTheSceneShows)
{
    const KeyCase& c = GetParam();
    srand(59);
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    PressKeys(scene.get(), c.setup);
    DrawLog before, ignored;
    DrawTwoFrames(scene.get(), before, ignored);
    // If the paused scene moved without input, a difference seen later could not be blamed on a
    // key.
    ASSERT_TRUE(SameDrawing(before, ignored)) << "a paused scene changes by itself";

    const std::string bound = c.boundKeys;
    // The shift binds tighter than the conditional operator, so the message is attached to the
    // failure result alone.
    ASSERT_TRUE(EveryKeyButLeaves(scene.get(), bound, [&]() {
        return LooksTheSame(scene.get(), before) ? testing::AssertionSuccess()
                                                 : testing::AssertionFailure() << "it changed the scene";
    }));

    // Each bound key, on a fresh scene prepared the same way, changes it.
    for (char key : bound) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        // Repeating the seed before construction gives this scene the same rand() sequence as the
        // first one.
        srand(59);
        std::unique_ptr<::Test> fresh = CreateScene(c.title);
        PressKeys(fresh.get(), c.setup);
        // The setup of this row stays empty because 'c' is itself under test from the untouched
        // scene. The other two keys need a created shape: in the text table "s" alone leaves
        // sensor at 0, while "cs" sets it to 1.
        if (std::string("ds").find(key) != std::string::npos && std::string(c.title) == "Shape Editing")
            PressKeys(fresh.get(), "c");
        DrawLog start, next;
        DrawTwoFrames(fresh.get(), start, next);
        PressKeys(fresh.get(), std::string(1, key).c_str());
        EXPECT_FALSE(LooksTheSame(fresh.get(), start));
    }
}

// Test names may hold no spaces or hyphens, so "Ray-Cast" becomes "RayCast".
INSTANTIATE_TEST_SUITE_P(AllSix, ShapesKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return TestNameOf(info.param.title); });

// ---- text -------------------------------------------------------------------

struct TextCase
{
    const char* title;
    const char* keys; // pressed before the frame
    std::vector<std::string> lines;
};

// These strings must be defined above the table that copies them, since dynamic initialization
// within a file runs in order of definition.
const std::string k_modeClosest = "Ray-cast mode: closest - find closest fixture along the ray";
const std::string k_modeAny = "Ray-cast mode: any - check for obstruction";
const std::string k_modeMultiple = "Ray-cast mode: multiple - gather multiple fixtures";
const std::string k_rayCastHelp = "Press 1-5 to drop stuff, m to change the mode";
const std::string k_editingHelp = "Press: (c) create a shape, (d) destroy a shape.";

// The ray-cast mode cycles through three values, so five presses of m land where two do (5 mod 3 =
// 2). The sensor flag outlives the shape: after "csd" it is still 1, a new shape keeps it, and the
// next s turns it back to 0.
const TextCase kTextCases[] = {
    {"Polygon Shapes",
     "",
     {"Press 1-5 to drop stuff", "Press 'a' to (de)activate some bodies", "Press 'd' to destroy a body"}},
    {"Edge Shapes", "", {"Press 1-5 to drop stuff"}},
    {"Ray-Cast", "", {k_rayCastHelp, k_modeClosest}},
    {"Ray-Cast", "m", {k_rayCastHelp, k_modeAny}},
    {"Ray-Cast", "mm", {k_rayCastHelp, k_modeMultiple}},
    {"Ray-Cast", "mmm", {k_rayCastHelp, k_modeClosest}},
    {"Ray-Cast", "mmmmm", {k_rayCastHelp, k_modeMultiple}},
    {"Shape Editing", "", {k_editingHelp, "sensor = 0"}},
    {"Shape Editing", "s", {k_editingHelp, "sensor = 0"}},
    {"Shape Editing", "cs", {k_editingHelp, "sensor = 1"}},
    {"Shape Editing", "css", {k_editingHelp, "sensor = 0"}},
    {"Shape Editing", "csd", {k_editingHelp, "sensor = 1"}},
    {"Shape Editing", "csdc", {k_editingHelp, "sensor = 1"}},
    {"Shape Editing", "csdcs", {k_editingHelp, "sensor = 0"}},
    {"Compound Shapes", "", {}},
    {"Convex Hull", "", {"Press g to generate a new random convex hull"}},
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.title << " after '" << c.keys << "'";
}

class ShapesText : public testing::TestWithParam<TextCase>
{
};

TEST_P(ShapesText, SceneLinesStandBelowTheTitleFifteenPixelsApart)
{
    const TextCase& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    PressKeys(scene.get(), c.keys);
    // Both passes use the same scene, so the lines must also survive the running frame that
    // precedes the paused one.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        Settings settings;
        settings.pause = paused;
        ExpectFrameLines(scene.get(), settings, c.title, paused ? WithPauseLine(c.lines) : c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapesText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             // Names must be unique and several rows share a title, so the keys
                             // are appended: "RayCast_mm", or "RayCast_none" when there are none.
                             return TestNameOf(info.param.title) + "_" + (*info.param.keys ? info.param.keys : "none");
                         });

} // namespace
