// The scene registry: every scene the program offers, in list order. Rows
// keep their relative order, so new scenes slot in between existing ones.
#include "shell/test.h"

#include "scenes/tutorial/topdown_car.h"
#include "scenes/tutorial/hovercar_suspension.h"
#include "scenes/tutorial/sticky_projectiles.h"
#include "scenes/tutorial/trajectories.h"
#include "scenes/tutorial/conveyor_belts.h"
#include "scenes/catalogue/varying_restitution.h"
#include "scenes/catalogue/tumbler.h"
#include "scenes/catalogue/tiles.h"
#include "scenes/catalogue/vertical_stack.h"
#include "scenes/catalogue/sphere_stack.h"
#include "scenes/catalogue/confined.h"
#include "scenes/catalogue/pyramid.h"
#include "scenes/catalogue/varying_friction.h"
#include "scenes/catalogue/add_pair.h"

// Pairs each list title with the factory that builds the scene, and a row's index is the scene's
// identity in the shell. The closing row must be null in both fields: counting loops stop on a
// null name in one place and on a null factory in another. The first row is the start-up scene,
// and the array is not const because tests swap factories in place and put them back.
TestEntry g_testEntries[] = {
    {"Top-down car", tamrel_TopdownCar::Create},
    {"Hovercar suspension", tamrel_HovercarSuspension::Create},
    {"Sticky projectiles", tamrel_StickyProjectiles::Create},
    {"Trajectories", tamrel_Trajectories::Create},
    {"Conveyor belts", tamrel_Conveyors::Create},
    {"Varying Restitution", VaryingRestitution::Create},
    {"Tumbler", Tumbler::Create},
    {"Tiles", Tiles::Create},
    {"Vertical Stack", VerticalStack::Create},
    {"SphereStack", SphereStack::Create},
    {"Confined", Confined::Create},
    {"Pyramid", Pyramid::Create},
    {"Varying Friction", VaryingFriction::Create},
    {"Add Pair Stress Test", AddPair::Create},
    {nullptr, nullptr},
};
