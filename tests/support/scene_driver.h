// Helpers for tests that build and step scenes as the shell does.
#pragma once

#include "scenes/registry.h"
#include "tests/support/frame_start.h"
#include "tests/support/recording_target.h"

#include <memory>
#include <string>

// Creates the scene of the registry row with this title (fails the test when
// there is none).
std::unique_ptr<Test> CreateScene(const std::string& title);

// The same, as the scene's own class (null when the row holds another class).
template <class Scene>
std::unique_ptr<Scene> CreateSceneAs(const std::string& title)
{
    std::unique_ptr<Test> test = CreateScene(title);
    Scene* scene = dynamic_cast<Scene*>(test.get());
    if (scene)
        test.release();
    return std::unique_ptr<Scene>(scene);
}

// Default settings with the world's own drawing (shapes, joints) off, so a
// frame draws only what the scene draws itself.
Settings WithoutWorldDrawing();

// Default settings with every drawing option on: shapes, joints, boxes,
// centres of mass, contact points with normals and impulses, statistics and
// the profile.
Settings EveryDrawingOption();

// One frame as the shell runs it: the view cleared (in tests with a
// window), text line reset, Step, title. When log is given it receives
// everything the frame drew.
void RunFrame(Test* test, Settings& settings, DrawLog* log = nullptr, const char* title = "");

// Number of bodies, fixtures and joints in a world.
int CountFixtures(b2World* world);
