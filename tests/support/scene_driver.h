// Helpers for tests that build and step scenes as the shell does.
#pragma once

#include "shell/test.h"

#include <memory>
#include <string>

// Index of the registry row with this title, or -1.
int FindSceneIndex(const std::string& title);

// Creates the scene of the registry row with this title (fails the test when
// there is none).
std::unique_ptr<Test> CreateScene(const std::string& title);

// One frame as the shell runs it: text line reset, Step, title. When log is
// given it receives everything the frame drew.
void RunFrame(Test* test, Settings& settings, DrawLog* log = nullptr, const char* title = "");

// Number of bodies, fixtures and joints in a world.
int CountFixtures(b2World* world);
