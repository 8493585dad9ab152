// Test main for suites that need no window: scenes are built, stepped and
// drawn into recording targets only. The display is taken away first, so a
// test that reached for one would fail rather than find the test display.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    unsetenv("DISPLAY");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
