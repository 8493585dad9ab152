// The registry: the 51 titles in list order, each found at its own row, and
// the closing row.
#include "scenes/registry.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

// Written out by hand rather than read from the registry, so a scene added, removed, renamed or
// moved there fails here until this list is changed the same way. The position in the list is the
// expected row number, counted from 0.
const char* const k_titlesInListOrder[] = {
    "Top-down car",
    "Hovercar suspension",
    "Sticky projectiles",
    "Trajectories",
    "Conveyor belts",
    "Ray-Cast",
    "Conveyor Belt",
    "Gears",
    "Convex Hull",
    "Varying Restitution",
    "Tumbler",
    "Tiles",
    "Dump Shell",
    "Cantilever",
    "Character Collision",
    "Edge Test",
    "Body Types",
    "Shape Editing",
    "Car",
    "Apply Force",
    "Prismatic",
    "Vertical Stack",
    "SphereStack",
    "Revolute",
    "Pulleys",
    "Polygon Shapes",
    "Web",
    "RopeJoint",
    "One-Sided Platform",
    "Pinball",
    "Bullet Test",
    "Continuous Test",
    "Time of Impact",
    "Confined",
    "Pyramid",
    "Theo Jansen's Walker",
    "Edge Shapes",
    "PolyCollision",
    "Bridge",
    "Breakable",
    "Chain",
    "Collision Filtering",
    "Collision Processing",
    "Compound Shapes",
    "Distance Test",
    "Dominos",
    "Dynamic Tree",
    "Sensor Test",
    "Slider Crank",
    "Varying Friction",
    "Add Pair Stress Test",
};

TEST(Registry, HoldsTheFiftyOneTitlesInListOrder)
{
    // This has to stop the test: the loop runs to SceneCount() and would read past the end of the
    // title list if the registry had more rows.
    ASSERT_EQ(SceneCount(), int(std::size(k_titlesInListOrder)));
    for (int i = 0; i < SceneCount(); ++i) {
        EXPECT_STREQ(g_testEntries[i].name, k_titlesInListOrder[i]) << "row " << i;
        EXPECT_NE(g_testEntries[i].factory, nullptr) << k_titlesInListOrder[i];
    }
    // SceneCount() leaves the closing row out, so this index is one past the last scene and still
    // inside the table.
    EXPECT_EQ(g_testEntries[SceneCount()].name, nullptr);
    EXPECT_EQ(g_testEntries[SceneCount()].factory, nullptr);
}

// Titles match exactly: case, spaces and the whole title count.
TEST(Registry, FindsEachTitleAtItsRowAndNothingElse)
{
    for (int i = 0; i < int(std::size(k_titlesInListOrder)); ++i) {
        // Two rows with the same title would fail here, as a lookup by title can give only one of
        // them.
        EXPECT_EQ(FindSceneIndex(k_titlesInListOrder[i]), i) << k_titlesInListOrder[i];
        EXPECT_EQ(FindScene(k_titlesInListOrder[i]), &g_testEntries[i]) << k_titlesInListOrder[i];
    }
    // "Conveyor" begins two titles and "Dominos2" begins with one, so a prefix match in either
    // direction would fail.
    for (const char* other : {"", "pyramid", "Pyramid ", "Conveyor", "Dominos2"}) {
        EXPECT_EQ(FindSceneIndex(other), -1) << '"' << other << '"';
        EXPECT_EQ(FindScene(other), nullptr) << '"' << other << '"';
    }
}

} // namespace
