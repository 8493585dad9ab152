// Building a registry scene as its own class, and naming parameterised cases
// after scene titles.
#pragma once

#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

// Null (with a test failure) when the title is missing or names a scene of
// another class.
template <class Scene>
std::unique_ptr<Scene> BuildScene(const char* title)
{
    std::unique_ptr<Scene> scene = CreateSceneAs<Scene>(title);
    EXPECT_NE(scene, nullptr) << title << " is not built by the expected class";
    return scene;
}

// A scene title reduced to letters and digits, for parameterised test names.
inline std::string TestNameOf(const char* title)
{
    std::string name;
    for (const char* c = title; *c; ++c)
        if (isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}
