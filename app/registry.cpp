// The scene registry: every scene the program offers, in list order: the
// five tutorial scenes, then the catalogue. Each group's headers are listed
// under its own heading.
#include "framework/test.h"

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

// structures

// vehicles
#include "scenes/catalogue/vehicles/body_types.h"
#include "scenes/catalogue/vehicles/car.h"
#include "scenes/catalogue/vehicles/apply_force.h"
#include "scenes/catalogue/vehicles/theo_jansen.h"

// shapes

// contacts

// continuous

// geometry
#include "scenes/catalogue/geometry/poly_collision.h"
#include "scenes/catalogue/geometry/distance_test.h"
#include "scenes/catalogue/geometry/dynamic_tree.h"

TestEntry g_testEntries[] = {
    {"Top-down car", tamrel_TopdownCar::Create},
    {"Hovercar suspension", tamrel_HovercarSuspension::Create},
    {"Sticky projectiles", tamrel_StickyProjectiles::Create},
    {"Trajectories", tamrel_Trajectories::Create},
    {"Conveyor belts", tamrel_Conveyors::Create},
    // {"Ray-Cast", RayCast::Create}, // shapes, not yet built
    // {"Conveyor Belt", ConveyorBelt::Create}, // contacts, not yet built
    // {"Gears", Gears::Create}, // joints, not yet built
    // {"Convex Hull", ConvexHull::Create}, // shapes, not yet built
    {"Varying Restitution", VaryingRestitution::Create},
    {"Tumbler", Tumbler::Create},
    {"Tiles", Tiles::Create},
    // {"Dump Shell", DumpShell::Create}, // continuous, not yet built
    // {"Cantilever", Cantilever::Create}, // structures, not yet built
    // {"Character Collision", CharacterCollision::Create}, // continuous, not yet built
    // {"Edge Test", EdgeTest::Create}, // continuous, not yet built
    {"Body Types", BodyTypes::Create},
    // {"Shape Editing", ShapeEditing::Create}, // shapes, not yet built
    {"Car", Car::Create},
    {"Apply Force", ApplyForce::Create},
    // {"Prismatic", Prismatic::Create}, // joints, not yet built
    {"Vertical Stack", VerticalStack::Create},
    {"SphereStack", SphereStack::Create},
    // {"Revolute", Revolute::Create}, // joints, not yet built
    // {"Pulleys", Pulleys::Create}, // joints, not yet built
    // {"Polygon Shapes", PolyShapes::Create}, // shapes, not yet built
    // {"Web", Web::Create}, // structures, not yet built
    // {"RopeJoint", RopeJoint::Create}, // joints, not yet built
    // {"One-Sided Platform", OneSidedPlatform::Create}, // contacts, not yet built
    // {"Pinball", Pinball::Create}, // contacts, not yet built
    // {"Bullet Test", BulletTest::Create}, // continuous, not yet built
    // {"Continuous Test", ContinuousTest::Create}, // continuous, not yet built
    // {"Time of Impact", TimeOfImpact::Create}, // continuous, not yet built
    {"Confined", Confined::Create},
    {"Pyramid", Pyramid::Create},
    {"Theo Jansen's Walker", TheoJansen::Create},
    // {"Edge Shapes", EdgeShapes::Create}, // shapes, not yet built
    {"PolyCollision", PolyCollision::Create},
    // {"Bridge", Bridge::Create}, // structures, not yet built
    // {"Breakable", Breakable::Create}, // structures, not yet built
    // {"Chain", Chain::Create}, // structures, not yet built
    // {"Collision Filtering", CollisionFiltering::Create}, // contacts, not yet built
    // {"Collision Processing", CollisionProcessing::Create}, // contacts, not yet built
    // {"Compound Shapes", CompoundShapes::Create}, // shapes, not yet built
    {"Distance Test", DistanceTest::Create},
    // {"Dominos", Dominos::Create}, // structures, not yet built
    {"Dynamic Tree", DynamicTreeTest::Create},
    // {"Sensor Test", SensorTest::Create}, // contacts, not yet built
    // {"Slider Crank", SliderCrank::Create}, // joints, not yet built
    {"Varying Friction", VaryingFriction::Create},
    {"Add Pair Stress Test", AddPair::Create},
    {nullptr, nullptr},
};
