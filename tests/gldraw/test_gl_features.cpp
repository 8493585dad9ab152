// The software rasterizer's thread count: capped on machines of many
// processors, left alone on small ones and wherever the user named one.
#include "gldraw/gl_features.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// LP_NUM_THREADS as it was, put back when the test ends (the context made
// at start-up has read it already).
class ThreadVariable : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* value = getenv(k_name))
            m_saved = value;
    }
    void TearDown() override
    {
        if (m_saved)
            setenv(k_name, m_saved->c_str(), 1);
        else
            unsetenv(k_name);
    }
    static constexpr const char* k_name = "LP_NUM_THREADS";
    std::optional<std::string> m_saved;
};

TEST_F(ThreadVariable, IsCappedOnlyWhenTheUserNamedNoNumber)
{
    struct Case
    {
        const char* before; // nullptr: not set
        unsigned processors;
        const char* after;
    };
    const Case cases[] = {
        {nullptr, 64, "8"}, {nullptr, 9, "8"}, {nullptr, 8, nullptr}, {nullptr, 1, nullptr},
        {nullptr, 0, nullptr}, // the processors could not be counted
        {"3", 64, "3"},        {"0", 64, "0"}, {"16", 64, "16"}, {"", 64, ""},
    };
    for (const Case& c : cases) {
        if (c.before)
            setenv(k_name, c.before, 1);
        else
            unsetenv(k_name);
        LimitSoftwareRasterizerThreads(c.processors);
        const char* after = getenv(k_name);
        const std::string label = std::string(c.before ? c.before : "(unset)") + " with " +
                                  std::to_string(c.processors) + " processors";
        if (c.after == nullptr)
            EXPECT_EQ(after, nullptr) << label;
        else
            EXPECT_STREQ(after, c.after) << label;
    }
}

} // namespace
