// Builds a registry scene and hands it back as its own class.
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
    std::unique_ptr<Test> test = CreateScene(title);
    Scene* scene = dynamic_cast<Scene*>(test.get());
    EXPECT_NE(scene, nullptr) << title << " is not built by the expected class";
    if (scene == nullptr)
        return nullptr;
    test.release();
    return std::unique_ptr<Scene>(scene);
}

// The C library's rand() turned into a unit float, as the scenes do it.
inline float32 UnitFromRand(int r)
{
    return float32(r & 0x7FFF) / 32767.0f;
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
