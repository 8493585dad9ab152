// "Dynamic Tree": 128 boxes from a fixed seed in a b2DynamicTree, an area
// query and a ray cast each frame, and random churn by key or per frame.
#include "scenes/catalogue/geometry/distance_test.h"
#include "scenes/catalogue/geometry/dynamic_tree.h"
#include "tests/catalogue_geometry/geometry_probe.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <cstdlib>
#include <set>

namespace {

typedef DynamicTreeTest::TreeBox TreeBox;

// ---- the C library stream, as the scene's helpers read it -------------------

float32 NextInRange(float32 lo, float32 hi)
{
    // The mask keeps 15 bits, so the result stays within the range even where rand() returns
    // larger numbers: 0 gives lo and 32767 gives hi. Each call takes exactly one number, which the
    // stream predictions below depend on.
    float32 r = float32(rand() & 0x7FFF) / 32767.0f;
    return (hi - lo) * r + lo;
}

// Reading the next numbers advances the stream. The tests compare such runs to tell how many
// numbers the scene has used.
std::vector<int> NextRands(int n)
{
    std::vector<int> values;
    for (int i = 0; i < n; ++i)
        values.push_back(rand());
    return values;
}

void Skip(int n)
{
    for (int i = 0; i < n; ++i)
        rand();
}

// A 1 by 1 box from the next two numbers of the stream.
b2AABB NextBox()
{
    b2AABB box;
    // x must be drawn before y, as two separate statements, or the predicted boxes would not match
    // the scene's. The ranges apply to the lower corner, so a box can reach up to x = 16 and y =
    // 31.
    box.lowerBound.x = NextInRange(-15.0f, 15.0f);
    box.lowerBound.y = NextInRange(0.0f, 30.0f);
    box.upperBound = box.lowerBound + b2Vec2(1.0f, 1.0f);
    return box;
}

// The comparison is exact, which suits boxes that must be untouched or computed from the same
// numbers in the same way.
bool SameBox(const b2AABB& a, const b2AABB& b)
{
    return a.lowerBound == b.lowerBound && a.upperBound == b.upperBound;
}

// This copies the bounds of each slot, whether or not it is in the tree, so a snapshot taken
// before a key press or a frame stays as it was. Removing a box shows in its proxy and not
// necessarily here.
std::vector<b2AABB> Layout(const DynamicTreeTest& scene)
{
    std::vector<b2AABB> boxes;
    for (const TreeBox& box : scene.m_treeBoxes)
        boxes.push_back(box.box);
    return boxes;
}

bool SameLayout(const std::vector<b2AABB>& a, const std::vector<b2AABB>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameBox(a[i], b[i]))
            return false;
    return true;
}

int BoxesInTree(const DynamicTreeTest& scene)
{
    int n = 0;
    // A slot is in the tree exactly when its proxy is not b2_nullNode. The comparison adds 1 or 0.
    for (const TreeBox& box : scene.m_treeBoxes)
        n += box.proxy != b2_nullNode;
    return n;
}

// Every proxy the tree reports over the whole area.
struct ProxyCollector
{
    const b2DynamicTree* tree;
    std::set<const TreeBox*> reported;
    // b2DynamicTree::Query calls this for each proxy whose fat box overlaps the area. Returning
    // true keeps the query going; false would end it after the first one.
    bool QueryCallback(int32 proxyId)
    {
        reported.insert(static_cast<const TreeBox*>(tree->GetUserData(proxyId)));
        return true;
    }
};

// The tree holds exactly the boxes whose proxy is set, each under a fat box
// that contains it and with user data pointing back at it.
void ExpectTreeMatchesBoxes(DynamicTreeTest& scene)
{
    ProxyCollector collector{&scene.m_boxTree, {}};
    // The area reaches far beyond the roughly 32 by 31 units in which the boxes lie, so the query
    // reports the whole tree.
    b2AABB everywhere;
    everywhere.lowerBound.Set(-1000.0f, -1000.0f);
    everywhere.upperBound.Set(1000.0f, 1000.0f);
    scene.m_boxTree.Query(&collector, everywhere);
    int inTree = 0;
    for (const TreeBox& box : scene.m_treeBoxes) {
        if (box.proxy == b2_nullNode) {
            EXPECT_EQ(collector.reported.count(&box), 0u);
            continue;
        }
        ++inTree;
        EXPECT_EQ(scene.m_boxTree.GetUserData(box.proxy), &box);
        EXPECT_TRUE(scene.m_boxTree.GetFatAABB(box.proxy).Contains(box.box));
        EXPECT_EQ(collector.reported.count(&box), 1u);
    }
    // Each box in the tree was found in the set above, so equal sizes prove that the tree reports
    // no other pointer, such as one left behind by a removed box.
    EXPECT_EQ(int(collector.reported.size()), inTree);
}

// ---- construction -----------------------------------------------------------

TEST(DynamicTreeLayout, BoxesComeFromTheStreamSeededWith888)
{
    // The expected boxes are computed first, and the stream is then seeded differently. They can
    // match only if the scene seeds the stream with 888 itself.
    srand(888);
    std::vector<b2AABB> expected;
    for (int i = 0; i < 128; ++i)
        expected.push_back(NextBox());
    srand(5); // whatever came before
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    for (int i = 0; i < 128; ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        EXPECT_FLOAT_EQ(scene->m_treeBoxes[i].box.lowerBound.x, expected[i].lowerBound.x);
        EXPECT_FLOAT_EQ(scene->m_treeBoxes[i].box.lowerBound.y, expected[i].lowerBound.y);
        EXPECT_FLOAT_EQ(scene->m_treeBoxes[i].box.upperBound.x, expected[i].upperBound.x);
        EXPECT_FLOAT_EQ(scene->m_treeBoxes[i].box.upperBound.y, expected[i].upperBound.y);
        EXPECT_NE(scene->m_treeBoxes[i].proxy, b2_nullNode);
    }
    ExpectTreeMatchesBoxes(*scene);
    EXPECT_EQ(scene->m_areaExtent, 15.0f);
    EXPECT_EQ(scene->m_boxHalfSize, 0.5f);
    EXPECT_EQ(scene->m_queryBox.lowerBound, b2Vec2(-3.0f, 11.0f));
    EXPECT_EQ(scene->m_queryBox.upperBound, b2Vec2(5.0f, 21.0f));
    EXPECT_EQ(scene->m_ray.p1, b2Vec2(-5.0f, 20.0f));
    EXPECT_EQ(scene->m_ray.p2, b2Vec2(7.0f, 11.0f));
    EXPECT_EQ(scene->m_ray.maxFraction, 1.0f);
    EXPECT_EQ(scene->m_frameCount, 0);
    EXPECT_FALSE(scene->m_autoMode);
    EXPECT_EQ(scene->m_world->GetBodyCount(), 1) << "no bodies: the tree is the scene";
}

// Two rand() calls per box: the scenes created afterwards continue from the
// 257th number after seed 888.
TEST(DynamicTreeLayout, SameLayoutEveryTimeAndTheSameStreamAfterwards)
{
    srand(888);
    // 128 boxes at two numbers each use 256, so the next four read are the 257th to the 260th.
    Skip(256);
    std::vector<int> continuation = NextRands(4);

    srand(1);
    auto first = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(first);
    // The scene leaves the stream where its last box ended instead of restoring the caller's seed.
    // Seeding with 1 and then 2 shows that the earlier state makes no difference.
    EXPECT_EQ(NextRands(4), continuation);
    srand(2);
    auto second = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(second);
    EXPECT_TRUE(SameLayout(Layout(*first), Layout(*second)));
    EXPECT_EQ(NextRands(4), continuation);

    // A scene created next sees the same numbers: its bomb lands at the
    // same x every time.
    for (int round = 0; round < 2; ++round) {
        auto tree = BuildScene<DynamicTreeTest>("Dynamic Tree");
        auto next = BuildScene<DistanceTest>("Distance Test");
        ASSERT_TRUE(tree && next);
        next->LaunchBomb();
        float32 r = float32(continuation[0] & 0x7FFF) / 32767.0f;
        // The bomb takes its x from the first number after the tree's boxes, so this also requires
        // that building the second scene draws none. The mapping covers -15 to 15: r = 0.5 gives
        // 0.
        EXPECT_FLOAT_EQ(next->m_bomb->GetPosition().x, 30.0f * r - 15.0f) << "round " << round;
        EXPECT_EQ(next->m_bomb->GetPosition().y, 30.0f);
    }
}

// ---- one frame: query, ray cast and drawing ---------------------------------

const b2Color kHitInQuery(0.9f, 0.6f, 0.6f);
const b2Color kHit(0.6f, 0.9f, 0.6f);
const b2Color kInQuery(0.6f, 0.6f, 0.9f);
const b2Color kPlain(0.9f, 0.9f, 0.9f);
const b2Color kGrey(0.7f, 0.7f, 0.7f);

b2Color ExpectedColour(bool hit, bool inQuery)
{
    if (hit)
        return inQuery ? kHitInQuery : kHit;
    return inQuery ? kInQuery : kPlain;
}

// Where the full ray first enters each box it crosses (FLT_MAX: missed).
std::vector<float32> RayFractions(const DynamicTreeTest& scene)
{
    // This is the reference for the tree's ray cast: it tests each slot's exact bounds one by one,
    // without the tree. Indices match m_treeBoxes, and free slots get FLT_MAX so that they can
    // never be the minimum.
    std::vector<float32> fractions;
    for (const TreeBox& box : scene.m_treeBoxes) {
        b2RayCastOutput output;
        bool hit = box.proxy != b2_nullNode && box.box.RayCast(&output, scene.m_ray);
        fractions.push_back(hit ? output.fraction : FLT_MAX);
    }
    return fractions;
}

// Points 0 and 2 of an outline are opposite corners, the lower and the upper bound, so comparing
// both identifies the box. The result points into the log and is valid only as long as the log is;
// null means that nothing was drawn there.
const DrawCall* AABBCallAt(const DrawLog& log, const b2AABB& box)
{
    for (const DrawCall& call : log.calls)
        if (call.kind == DrawKind::AABB && call.points.size() == 4 && call.points[0] == box.lowerBound &&
            call.points[2] == box.upperBound)
            return &call;
    return nullptr;
}

// Compares what one frame marked and drew with results worked out here box by box. The scene must
// not change between the frame that filled the log and this call, because boxes, marks and ray are
// read from its present state.
void CheckFrame(DynamicTreeTest& scene, const DrawLog& log)
{
    // The query marks the boxes whose exact bounds overlap the query box.
    int inQuery = 0;
    for (const TreeBox& box : scene.m_treeBoxes) {
        // The tree finds candidates by their fat boxes, which are larger than the real ones. A box
        // whose fat bounds alone touch the query box must therefore stay unmarked.
        bool overlaps = box.proxy != b2_nullNode && b2TestOverlap(scene.m_queryBox, box.box);
        EXPECT_EQ(box.inQuery, overlaps);
        inQuery += overlaps;
    }
    // Without at least one marked box, the comparison above would also pass for a query that did
    // nothing.
    EXPECT_GT(inQuery, 0);

    // The hit is the first box along the ray.
    std::vector<float32> fractions = RayFractions(scene);
    // If the ray misses everything, the minimum is FLT_MAX at index 0, so the index means
    // something only when anyHit is true.
    size_t first = std::min_element(fractions.begin(), fractions.end()) - fractions.begin();
    bool anyHit = fractions[first] != FLT_MAX;
    if (anyHit) {
        ASSERT_EQ(scene.m_rayHit, &scene.m_treeBoxes[first]);
        EXPECT_FLOAT_EQ(scene.m_rayHit->hitFraction, fractions[first]);
    } else {
        EXPECT_EQ(scene.m_rayHit, nullptr);
    }

    // One outline per box in the tree, coloured by hit and query, plus the
    // query box.
    std::vector<DrawCall> outlines = CallsOf(log, DrawKind::AABB);
    EXPECT_EQ(int(outlines.size()), BoxesInTree(scene) + 1);
    for (const TreeBox& box : scene.m_treeBoxes) {
        if (box.proxy == b2_nullNode)
            continue;
        const DrawCall* call = AABBCallAt(log, box.box);
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(SameColour(call->color, ExpectedColour(&box == scene.m_rayHit, box.inQuery)));
    }
    const DrawCall* query = AABBCallAt(log, scene.m_queryBox);
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(SameColour(query->color, kGrey));

    std::vector<DrawCall> segments = CallsOf(log, DrawKind::Segment);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].points, (std::vector<b2Vec2>{scene.m_ray.p1, scene.m_ray.p2}));
    EXPECT_TRUE(SameColour(segments[0].color, kGrey));

    std::vector<DrawCall> points = CallsOf(log, DrawKind::Point);
    // The order is fixed: start of the ray, its end and then, only on a hit, the point where it
    // enters the box.
    ASSERT_EQ(points.size(), anyHit ? 3u : 2u);
    EXPECT_EQ(points[0].points[0], scene.m_ray.p1);
    EXPECT_TRUE(SameColour(points[0].color, b2Color(0.2f, 0.9f, 0.2f)));
    EXPECT_EQ(points[1].points[0], scene.m_ray.p2);
    EXPECT_TRUE(SameColour(points[1].color, b2Color(0.9f, 0.2f, 0.2f)));
    for (const DrawCall& p : points)
        EXPECT_EQ(p.size, 6.0f);
    if (anyHit) {
        // The fraction runs along the whole ray from p1. For the default ray from (-5, 20) to (7,
        // 11), a fraction of 0.5 would be the point (1, 15.5).
        b2Vec2 at = scene.m_ray.p1 + fractions[first] * (scene.m_ray.p2 - scene.m_ray.p1);
        EXPECT_NEAR(b2Distance(points[2].points[0], at), 0.0f, 1e-5f);
        EXPECT_TRUE(SameColour(points[2].color, b2Color(0.2f, 0.2f, 0.9f)));
    }
}

TEST(DynamicTreeFrame, QueryMarksOverlapsAndTheRayHitsTheFirstBox)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    Settings settings;
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Dynamic Tree");
    CheckFrame(*scene, log);
    // CheckFrame also accepts a frame without a hit, so the starting layout and ray are required
    // here to give one.
    EXPECT_NE(scene->m_rayHit, nullptr);
}

// The tree clips the ray at each hit, so boxes beyond the first may or may
// not be visited; either way only the first is marked as hit. Each ray is
// cast both ways: the tree visits the boxes in the same order, but the
// first box along the ray changes ends.
TEST(DynamicTreeFrame, BoxesBeyondTheFirstHitAreNotColouredAsHit)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    const b2Vec2 ends[][2] = {
        {b2Vec2(-16.0f, -1.0f), b2Vec2(16.0f, 31.0f)}, {b2Vec2(-16.0f, 31.0f), b2Vec2(16.0f, -1.0f)},
        {b2Vec2(-16.0f, 5.5f), b2Vec2(16.0f, 5.5f)},   {b2Vec2(-16.0f, 15.2f), b2Vec2(16.0f, 15.2f)},
        {b2Vec2(-16.0f, 24.7f), b2Vec2(16.0f, 24.7f)}, {b2Vec2(0.3f, -1.0f), b2Vec2(0.3f, 31.0f)},
    };
    Settings settings;
    for (const auto& end : ends) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "ray from (" << end[reversed].x << ", " << end[reversed].y << ")");
            scene->m_ray.p1 = end[reversed ? 1 : 0];
            scene->m_ray.p2 = end[reversed ? 0 : 1];
            std::vector<float32> fractions = RayFractions(*scene);
            int crossed =
                int(std::count_if(fractions.begin(), fractions.end(), [](float32 f) { return f != FLT_MAX; }));
            // With fewer than two crossed boxes there would be nothing beyond the first hit, and
            // the test would prove nothing.
            ASSERT_GE(crossed, 2) << "a ray across the whole area crosses several boxes";
            DrawLog log;
            RunFrame(scene.get(), settings, &log, "Dynamic Tree");
            CheckFrame(*scene, log);
            // The box that is hit has one of two colours, depending on whether the query box
            // overlaps it as well, so both are counted.
            size_t hitColoured =
                CallsOf(log, DrawKind::AABB, kHit).size() + CallsOf(log, DrawKind::AABB, kHitInQuery).size();
            EXPECT_EQ(hitColoured, 1u);
        }
    }
}

TEST(DynamicTreeFrame, ARayThatMissesEverythingMarksNoHit)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    Settings settings;
    RunFrame(scene.get(), settings);
    // The first frame must leave a hit, so that the next one shows that an old hit is cleared and
    // not just never set.
    ASSERT_NE(scene->m_rayHit, nullptr);
    // This ray runs from (-40, 40) to (-30, 45), to the left of and above the area where the boxes
    // lie.
    scene->m_ray.p1.Set(-40.0f, 40.0f);
    scene->m_ray.p2.Set(-30.0f, 45.0f);
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Dynamic Tree");
    EXPECT_EQ(scene->m_rayHit, nullptr);
    for (const TreeBox& box : scene->m_treeBoxes)
        EXPECT_EQ(box.hitFraction, 1.0f);
    CheckFrame(*scene, log);
}

// No base step: whatever the settings, one line, no stepping, no bomb.
TEST(DynamicTreeFrame, OnlyTheHeightLineWhateverTheSettings)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    Settings settings;
    settings.pause = 1;
    settings.singleStep = 1;
    settings.drawStats = settings.drawProfile = settings.drawContactPoints = 1;
    // The bomb gets a sideways velocity, so a single world step would move it. Its unchanged
    // position after five frames is the evidence that the world stands still.
    scene->LaunchBomb(b2Vec2(0.0f, 3.0f), b2Vec2(1.0f, 0.0f));
    for (int frame = 1; frame <= 5; ++frame) {
        DrawLog log;
        RunFrame(scene.get(), settings, &log, "Dynamic Tree");
        EXPECT_EQ(LinesBelowTitle(log, "Dynamic Tree"),
                  std::vector<std::string>{"dynamic tree height = " + std::to_string(scene->m_boxTree.GetHeight())});
        const DrawCall* line = log.FindScreenText("dynamic tree height = ");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->x, 5);
        EXPECT_EQ(line->y, 30);
        EXPECT_EQ(log.Count(DrawKind::SolidCircle), 0);
        EXPECT_EQ(scene->m_frameCount, frame);
    }
    // The one line is printed at 30 and moves the text position on by 15. It is still 45 after
    // five frames, so the position starts afresh each frame.
    EXPECT_EQ(scene->m_textLine, 45);
    EXPECT_EQ(scene->m_stepCount, 0);
    EXPECT_EQ(settings.singleStep, 1);
    EXPECT_EQ(scene->m_bomb->GetPosition(), b2Vec2(0.0f, 3.0f));
}

// ---- keys -------------------------------------------------------------------

TEST(DynamicTreeKeys, OtherKeysLeaveTheBoxesAndTheStream)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    std::vector<b2AABB> before = Layout(*scene);
    srand(31);
    std::vector<int> expected = NextRands(3);
    srand(31);
    // strchr also finds the terminating zero of its string, so key 0 would count as one of the
    // four letters; the loop starts at 1.
    for (int key = 1; key < 256; ++key)
        if (!strchr("acdm", key))
            scene->Keyboard(static_cast<unsigned char>(key));
    EXPECT_EQ(NextRands(3), expected);
    EXPECT_TRUE(SameLayout(Layout(*scene), before));
    EXPECT_FALSE(scene->m_autoMode);
}

TEST(DynamicTreeKeys, AToggles)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    scene->Keyboard('a');
    EXPECT_TRUE(scene->m_autoMode);
    scene->Keyboard('a');
    EXPECT_FALSE(scene->m_autoMode);
}

// With every box in the tree, c finds no free slot in its 128 tries.
TEST(DynamicTreeKeys, CWithAFullTreeChangesNothing)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    std::vector<b2AABB> before = Layout(*scene);
    srand(7);
    // Each failed try takes one number. After 128 of them c must give up without drawing the two
    // numbers for a new box.
    Skip(128);
    std::vector<int> after = NextRands(2);
    srand(7);
    scene->Keyboard('c');
    EXPECT_EQ(NextRands(2), after) << "128 picks";
    EXPECT_TRUE(SameLayout(Layout(*scene), before));
    EXPECT_EQ(BoxesInTree(*scene), 128);
}

// The slot each of d, c and m acts on: the first of up to 128 picks that
// is (or, for c, is not) in the tree; -1 when none is.
int FirstPick(const DynamicTreeTest& scene, bool inTree)
{
    // This repeats the scene's search without changing the scene. It stops at the first match, so
    // the stream is then exactly where the scene goes on to draw further numbers. Picks can
    // repeat, so 128 tries may miss a slot that exists.
    for (int i = 0; i < 128; ++i) {
        int j = rand() % 128;
        if ((scene.m_treeBoxes[j].proxy != b2_nullNode) == inTree)
            return j;
    }
    return -1;
}

TEST(DynamicTreeKeys, DRemovesTheFirstPickedBoxAndCPutsANewBoxInAFreeSlot)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    Settings settings;
    for (unsigned seed : {3u, 40u, 500u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        // The pick is predicted before the key is pressed, as the search depends on which slots
        // are in use. Seeding again then gives the key the same numbers.
        int removed = FirstPick(*scene, true);
        ASSERT_GE(removed, 0);
        int before = BoxesInTree(*scene);
        srand(seed);
        scene->Keyboard('d');
        EXPECT_EQ(scene->m_treeBoxes[removed].proxy, b2_nullNode);
        EXPECT_EQ(BoxesInTree(*scene), before - 1);
        ExpectTreeMatchesBoxes(*scene);
        DrawLog log;
        RunFrame(scene.get(), settings, &log, "Dynamic Tree");
        CheckFrame(*scene, log);
    }
    // Refill: the first free slot picked gets a box from the next numbers.
    for (unsigned seed : {8u, 9u, 10u, 11u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        int filled = FirstPick(*scene, false);
        // The box must be read straight after the search, since c draws its numbers from there.
        // When no slot was found, the value goes unused.
        b2AABB box = NextBox();
        int before = BoxesInTree(*scene);
        srand(seed);
        scene->Keyboard('c');
        // The three removals left three free slots and there are four seeds, so at least one press
        // finds none. With three free slots, a single press also misses them all about once in 20
        // times, 125/128 to the power of 128.
        if (filled < 0) {
            EXPECT_EQ(BoxesInTree(*scene), before);
            continue;
        }
        EXPECT_EQ(BoxesInTree(*scene), before + 1);
        EXPECT_TRUE(SameBox(scene->m_treeBoxes[filled].box, box));
        ExpectTreeMatchesBoxes(*scene);
    }
}

// With one box left, d finds it only if one of its 128 picks lands on it.
TEST(DynamicTreeKeys, DWithOneBoxLeftMayRemoveNothing)
{
    int removed = 0, missed = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
        ASSERT_TRUE(scene);
        // Slot 0 stays. The proxy is destroyed in the tree and cleared in the slot together,
        // because both the key handler and the helpers here take a non-null proxy to mean that the
        // box is in the tree.
        for (int i = 1; i < 128; ++i) {
            scene->m_boxTree.DestroyProxy(scene->m_treeBoxes[i].proxy);
            scene->m_treeBoxes[i].proxy = b2_nullNode;
        }
        srand(seed);
        bool found = FirstPick(*scene, true) == 0;
        srand(seed);
        scene->Keyboard('d');
        EXPECT_EQ(BoxesInTree(*scene), found ? 0 : 1) << "seed " << seed;
        (found ? removed : missed) += 1;
    }
    // 128 picks miss the one remaining slot with a chance of 127/128 to the power of 128, about 37
    // percent. The twelve seeds have to include both outcomes, or one side of the check above
    // would never run.
    EXPECT_GT(removed, 0);
    EXPECT_GT(missed, 0);
}

TEST(DynamicTreeKeys, MJigglesOneBoxByUpToHalfAUnit)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    for (unsigned seed : {12u, 13u, 14u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::vector<b2AABB> before = Layout(*scene);
        srand(seed);
        // The tree is full, so the first pick always lands on a box and the offsets come from the
        // second and third numbers.
        int moved = FirstPick(*scene, true);
        b2Vec2 d;
        d.x = NextInRange(-0.5f, 0.5f);
        d.y = NextInRange(-0.5f, 0.5f);
        srand(seed);
        scene->Keyboard('m');
        for (int i = 0; i < 128; ++i) {
            if (i == moved)
                continue;
            EXPECT_TRUE(SameBox(scene->m_treeBoxes[i].box, before[i])) << "box " << i;
        }
        b2AABB box = scene->m_treeBoxes[moved].box;
        // The clamp applies to the centre, not to the corners. A box can start with its centre at
        // x = 15.5, so a move of -0.2 leads to 15.3 and then to 15: it can travel farther than the
        // offset drawn.
        b2Vec2 expected = b2Clamp(before[moved].GetCenter() + d, b2Vec2(-15.0f, 0.0f), b2Vec2(15.0f, 30.0f));
        EXPECT_NEAR(box.GetCenter().x, expected.x, 1e-5f);
        EXPECT_NEAR(box.GetCenter().y, expected.y, 1e-5f);
        EXPECT_NEAR(box.GetExtents().x, 0.5f, 1e-5f);
        EXPECT_NEAR(box.GetExtents().y, 0.5f, 1e-5f);
        ExpectTreeMatchesBoxes(*scene);
    }
}

// A box whose centre would leave the area is held at its edge.
TEST(DynamicTreeKeys, MKeepsTheMovedBoxCentreInsideTheArea)
{
    struct EdgeCase
    {
        b2Vec2 lower;
        b2Vec2 lowest, highest; // bounds of the moved centre
    };
    // In the first case the centre is at (15.4, 30.4). A move of up to 0.5 gives x from 14.9 to
    // 15.9, which the clamp cuts to 14.9 to 15. The second case does the same at the lower left,
    // where x ends between -15 and -14.9.
    const EdgeCase cases[] = {
        {b2Vec2(14.9f, 29.9f), b2Vec2(14.9f, 29.9f), b2Vec2(15.0f, 30.0f)},
        {b2Vec2(-15.9f, -0.9f), b2Vec2(-15.0f, 0.0f), b2Vec2(-14.9f, 0.1f)},
    };
    for (const EdgeCase& c : cases) {
        auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
        ASSERT_TRUE(scene);
        // Giving each box the same bounds makes the outcome independent of which one is picked.
        // The tree is not told, so its fat boxes are out of date until a box is moved through the
        // key.
        for (TreeBox& box : scene->m_treeBoxes) {
            box.box.lowerBound = c.lower;
            box.box.upperBound = c.lower + b2Vec2(1.0f, 1.0f);
        }
        srand(21);
        int moved = FirstPick(*scene, true);
        srand(21);
        scene->Keyboard('m');
        b2Vec2 centre = scene->m_treeBoxes[moved].box.GetCenter();
        EXPECT_GE(centre.x, c.lowest.x - 1e-5f);
        EXPECT_GE(centre.y, c.lowest.y - 1e-5f);
        EXPECT_LE(centre.x, c.highest.x + 1e-5f);
        EXPECT_LE(centre.y, c.highest.y + 1e-5f);
        const TreeBox& box = scene->m_treeBoxes[moved];
        // Only the moved box is checked against the tree, since the others still have the fat
        // boxes of their old places.
        EXPECT_TRUE(scene->m_boxTree.GetFatAABB(box.proxy).Contains(box.box));
    }
}

// ---- auto mode --------------------------------------------------------------

TEST(DynamicTreeAuto, ChurnsEveryFrameAlsoWhilePausedAndStopsWhenOff)
{
    auto scene = BuildScene<DynamicTreeTest>("Dynamic Tree");
    ASSERT_TRUE(scene);
    Settings settings;
    settings.pause = 1;
    scene->Keyboard('a');
    std::set<int> counts;
    for (int frame = 0; frame < 120; ++frame) {
        std::vector<b2AABB> before = Layout(*scene);
        DrawLog log;
        RunFrame(scene.get(), settings, &log, "Dynamic Tree");
        // Each frame has to change the bounds of at least one slot. Removals alone need not show
        // in the layout, so this calls for a move or a new box in every frame.
        ASSERT_FALSE(SameLayout(Layout(*scene), before)) << "frame " << frame;
        counts.insert(BoxesInTree(*scene));
        // This picks frames 29, 59, 89 and 119. The log belongs to the frame just run, so the
        // marks and outlines match the boxes only if the churn comes before the query and the
        // drawing.
        if (frame % 30 == 29) {
            ExpectTreeMatchesBoxes(*scene);
            CheckFrame(*scene, log);
        }
    }
    EXPECT_GT(counts.size(), 1u) << "boxes were added and removed";
    // The set is sorted, so its first entry is the lowest count seen. The scene starts with 128
    // boxes, and a lower count shows that some were removed.
    EXPECT_LT(*counts.begin(), 128);

    scene->Keyboard('a');
    std::vector<b2AABB> before = Layout(*scene);
    RunFrames(scene.get(), settings, 3);
    EXPECT_TRUE(SameLayout(Layout(*scene), before));
}

} // namespace
