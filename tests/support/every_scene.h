// The registry rows as test parameters, named after their titles: the one
// fixture for tests that run for every scene.
#pragma once

#include "tests/support/scene_cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<int> AllSceneRows()
{
    std::vector<int> rows;
    for (int i = 0; i < SceneCount(); ++i)
        rows.push_back(i);
    return rows;
}

inline std::string RowName(const testing::TestParamInfo<int>& info) { return TestNameOf(g_testEntries[info.param].name); }

#define INSTANTIATE_FOR_EVERY_SCENE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Registry, Suite, testing::ValuesIn(AllSceneRows()), RowName)
