// A GL test binary with one leak of its own, made on purpose: the leak check
// of the GL tests must still report it, whatever its suppressions hide of the
// graphics stack and the dynamic loader (leak_check.sh runs it).
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The leaked block's size, so the report can be matched to this leak alone.
const size_t kLeakedBytes = 4242;

char* volatile lastBlock = nullptr;

__attribute__((noinline)) void LeakOnPurpose()
{
    lastBlock = new char[kLeakedBytes];
    memset(lastBlock, 1, kLeakedBytes);
    lastBlock = nullptr;
}

// What is checked is the leak report after the run (see leak_check.sh).
TEST(LeakProbe, LeaksOneBlock)
{
    LeakOnPurpose();
}

} // namespace
