// The scene registry: every scene the program offers, in list order: the
// five tutorial scenes, then the catalogue. Each group's headers are listed
// under its own heading.
#include "scenes/registry.h"

#include <cstring>

// tutorial
#include "scenes/tutorial/topdown_car.h"
#include "scenes/tutorial/hovercar_suspension.h"
#include "scenes/tutorial/sticky_projectiles.h"
#include "scenes/tutorial/trajectories.h"
#include "scenes/tutorial/conveyor_belts.h"

// stacking
#include "scenes/catalogue/stacking/varying_restitution.h"
#include "scenes/catalogue/stacking/tumbler.h"
#include "scenes/catalogue/stacking/tiles.h"
#include "scenes/catalogue/stacking/vertical_stack.h"
#include "scenes/catalogue/stacking/sphere_stack.h"
#include "scenes/catalogue/stacking/confined.h"
#include "scenes/catalogue/stacking/pyramid.h"
#include "scenes/catalogue/stacking/varying_friction.h"
#include "scenes/catalogue/stacking/add_pair.h"

// joints
#include "scenes/catalogue/joints/revolute.h"
#include "scenes/catalogue/joints/prismatic.h"
#include "scenes/catalogue/joints/pulleys.h"
#include "scenes/catalogue/joints/gears.h"
#include "scenes/catalogue/joints/rope_joint.h"
#include "scenes/catalogue/joints/slider_crank.h"

// structures
#include "scenes/catalogue/structures/cantilever.h"
#include "scenes/catalogue/structures/web.h"
#include "scenes/catalogue/structures/bridge.h"
#include "scenes/catalogue/structures/breakable.h"
#include "scenes/catalogue/structures/chain.h"
#include "scenes/catalogue/structures/dominos.h"

// vehicles
#include "scenes/catalogue/vehicles/body_types.h"
#include "scenes/catalogue/vehicles/car.h"
#include "scenes/catalogue/vehicles/apply_force.h"
#include "scenes/catalogue/vehicles/theo_jansen.h"

// shapes
#include "scenes/catalogue/shapes/ray_cast.h"
#include "scenes/catalogue/shapes/convex_hull.h"
#include "scenes/catalogue/shapes/shape_editing.h"
#include "scenes/catalogue/shapes/poly_shapes.h"
#include "scenes/catalogue/shapes/edge_shapes.h"
#include "scenes/catalogue/shapes/compound_shapes.h"

// contacts
#include "scenes/catalogue/contacts/conveyor_belt.h"
#include "scenes/catalogue/contacts/one_sided_platform.h"
#include "scenes/catalogue/contacts/pinball.h"
#include "scenes/catalogue/contacts/collision_filtering.h"
#include "scenes/catalogue/contacts/collision_processing.h"
#include "scenes/catalogue/contacts/sensor_test.h"

// continuous
#include "scenes/catalogue/continuous/dump_shell.h"
#include "scenes/catalogue/continuous/character_collision.h"
#include "scenes/catalogue/continuous/edge_test.h"
#include "scenes/catalogue/continuous/bullet_test.h"
#include "scenes/catalogue/continuous/continuous_test.h"
#include "scenes/catalogue/continuous/time_of_impact.h"

// geometry
#include "scenes/catalogue/geometry/poly_collision.h"
#include "scenes/catalogue/geometry/distance_test.h"
#include "scenes/catalogue/geometry/dynamic_tree.h"

// Holds the table that both lookups and the count read. A row pairs a title with a function that
// builds the scene, so filling the table constructs no scene. A scene's index is simply its
// position here: "Top-down car" is 0 and "Ray-Cast", the first row after the tutorials, is 5.
// Inserting or moving a row therefore shifts the indexes after it. The header declares the array
// without a size, so the null row must stay last: SceneCount finds the end by it, FindSceneIndex
// searches up to that count, and FindScene turns the index into a row pointer.
TestEntry g_testEntries[] = {
    {"Top-down car", tamrel_TopdownCar::Create},
    {"Hovercar suspension", tamrel_HovercarSuspension::Create},
    {"Sticky projectiles", tamrel_StickyProjectiles::Create},
    {"Trajectories", tamrel_Trajectories::Create},
    {"Conveyor belts", tamrel_Conveyors::Create},
    {"Ray-Cast", RayCast::Create},
    {"Conveyor Belt", ConveyorBelt::Create},
    {"Gears", Gears::Create},
    {"Convex Hull", ConvexHull::Create},
    {"Varying Restitution", VaryingRestitution::Create},
    {"Tumbler", Tumbler::Create},
    {"Tiles", Tiles::Create},
    {"Dump Shell", DumpShell::Create},
    {"Cantilever", Cantilever::Create},
    {"Character Collision", CharacterCollision::Create},
    {"Edge Test", EdgeTest::Create},
    {"Body Types", BodyTypes::Create},
    {"Shape Editing", ShapeEditing::Create},
    {"Car", Car::Create},
    {"Apply Force", ApplyForce::Create},
    {"Prismatic", Prismatic::Create},
    {"Vertical Stack", VerticalStack::Create},
    {"SphereStack", SphereStack::Create},
    {"Revolute", Revolute::Create},
    {"Pulleys", Pulleys::Create},
    {"Polygon Shapes", PolyShapes::Create},
    {"Web", Web::Create},
    {"RopeJoint", RopeJoint::Create},
    {"One-Sided Platform", OneSidedPlatform::Create},
    {"Pinball", Pinball::Create},
    {"Bullet Test", BulletTest::Create},
    {"Continuous Test", ContinuousTest::Create},
    {"Time of Impact", TimeOfImpact::Create},
    {"Confined", Confined::Create},
    {"Pyramid", Pyramid::Create},
    {"Theo Jansen's Walker", TheoJansen::Create},
    {"Edge Shapes", EdgeShapes::Create},
    {"PolyCollision", PolyCollision::Create},
    {"Bridge", Bridge::Create},
    {"Breakable", Breakable::Create},
    {"Chain", Chain::Create},
    {"Collision Filtering", CollisionFiltering::Create},
    {"Collision Processing", CollisionProcessing::Create},
    {"Compound Shapes", CompoundShapes::Create},
    {"Distance Test", DistanceTest::Create},
    {"Dominos", Dominos::Create},
    {"Dynamic Tree", DynamicTreeTest::Create},
    {"Sensor Test", SensorTest::Create},
    {"Slider Crank", SliderCrank::Create},
    {"Varying Friction", VaryingFriction::Create},
    {"Add Pair Stress Test", AddPair::Create},
    {nullptr, nullptr},
};

// Counts by walking the table once, on the first call, and returns the stored result from then on.
// A change to the end of the table at run time after that call would not be noticed.
int SceneCount()
{
    // The lambda runs only when control first reaches this line; C++11 and later make that
    // initialisation happen once even if several threads arrive together.
    static const int count = [] {
        int rows = 0;
        // Only the factory marks the end, so a row with a null factory placed in the middle would
        // hide every row after it.
        while (g_testEntries[rows].factory != nullptr)
            ++rows;
        // The closing row is not counted: with 51 scenes it sits at index 51, and the loop stops
        // there with rows at 51.
        return rows;
    }();
    return count;
}

// Linear search in list order, so if two rows shared a title the earlier one would win. The title
// must not be null, because strcmp reads it straight away.
int FindSceneIndex(const char* title)
{
    // Stopping at the count keeps strcmp away from the closing row's null name. The match is
    // exact: "Conveyor belts" gives 4, while "Conveyor Belt" gives 6.
    for (int i = 0; i < SceneCount(); ++i)
        if (strcmp(g_testEntries[i].name, title) == 0)
            return i;
    // No valid index is negative, so -1 cannot be confused with a row.
    return -1;
}

// The result points into the table itself, so it stays valid for the whole run and the caller must
// not delete it.
const TestEntry* FindScene(const char* title)
{
    const int index = FindSceneIndex(title);
    // Index 0 is a real scene, so the test is for a negative index and not for zero.
    return index < 0 ? nullptr : &g_testEntries[index];
}
