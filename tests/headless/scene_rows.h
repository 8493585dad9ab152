// The registry rows as test parameters, named after their titles.
#pragma once

#include "framework/test.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

inline std::vector<int> AllSceneRows()
{
    std::vector<int> rows;
    for (int i = 0; g_testEntries[i].factory != nullptr; ++i)
        rows.push_back(i);
    return rows;
}

// "Theo Jansen's Walker" -> "Theo_Jansen_s_Walker": test names take letters,
// digits and underscores only.
inline std::string RowName(const testing::TestParamInfo<int>& info)
{
    std::string name = g_testEntries[info.param].name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

#define INSTANTIATE_FOR_EVERY_SCENE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Registry, Suite, testing::ValuesIn(AllSceneRows()), RowName)
