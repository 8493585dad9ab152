// Writing when memory runs out. This program replaces operator new with one
// that can be told to fail: the Nth allocation from now, alone or with every
// one after it. Each allocation of a write fails in turn, and the write must
// end as a failed write does: one line, false or an empty text, the old file
// as it was and no temporary left, the process running on.
#include "tests/worldjson/sample_worlds.h"
#include "tests/worldjson/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>

namespace {

// Allocations still allowed before the failing one; negative: no failure.
long g_allowed = -1;
// After the failing one: fail every allocation (memory stays exhausted) or
// none (one large request could not be met).
bool g_failAfter = false;
long g_count = 0;

void* Allocate(size_t size)
{
    ++g_count;
    if (g_allowed == 0) {
        if (!g_failAfter)
            g_allowed = -1;
        throw std::bad_alloc();
    }
    if (g_allowed > 0)
        --g_allowed;
    if (void* memory = malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { free(memory); }
void operator delete[](void* memory) noexcept { free(memory); }
void operator delete(void* memory, size_t) noexcept { free(memory); }
void operator delete[](void* memory, size_t) noexcept { free(memory); }

namespace {

using WorldPtr = std::unique_ptr<b2World>;

// While it lives, the allowed-th allocation from now fails.
class FailingAllocation
{
public:
    FailingAllocation(long allowed, bool failAfter)
    {
        g_failAfter = failAfter;
        g_allowed = allowed;
    }
    ~FailingAllocation() { g_allowed = -1; }
};

// The allocations f makes.
template <class F>
long AllocationsOf(F f)
{
    long before = g_count;
    f();
    return g_count - before;
}

class OutOfMemory : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.path().empty());
        m_world.reset(BuildEveryKindWorld(m_sorvex));
    }

    std::vector<std::string> Entries() const { return FolderEntries(m_scratch.path()); }
    std::string Contents() const { return FileContents(m_path); }

    ScratchFolder m_scratch{"worldjson_memory"};
    const std::string m_path = m_scratch.path() + "/world.json";
    Sorvex m_sorvex{false};
    WorldPtr m_world;
};

const bool k_failModes[] = {true, false};

TEST_F(OutOfMemory, EveryFailedAllocationOfAFileWriteLeavesTheOldFile)
{
    const std::string old = "{ \"gravity\" : 0 }\n";
    std::ofstream(m_path) << old;
    long needed = AllocationsOf([&] { ASSERT_TRUE(m_sorvex.saveToFile(m_world.get(), m_path.c_str())); });
    const std::string whole = Contents();
    ASSERT_GT(needed, 100) << "the allocations of a write are not counted";

    const std::string line = "Could not write file " + m_path + " (Cannot allocate memory); it was left as it was\n";
    for (bool failAfter : k_failModes) {
        for (long n = 0; n < needed; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + (failAfter ? " and all after it" : " alone"));
            std::ofstream(m_path) << old;
            bool written = true;
            std::string output = CaptureStdout([&] {
                FailingAllocation failing(n, failAfter);
                written = m_sorvex.saveToFile(m_world.get(), m_path.c_str());
            });
            ASSERT_FALSE(written);
            ASSERT_EQ(output, line);
            ASSERT_EQ(Contents(), old);
            ASSERT_EQ(Entries(), std::vector<std::string>{"world.json"});
        }
    }
    // Nothing of the failures stays with the writer.
    EXPECT_TRUE(m_sorvex.saveToFile(m_world.get(), m_path.c_str()));
    EXPECT_EQ(Contents(), whole);
}

TEST_F(OutOfMemory, EveryFailedAllocationOfAStringWriteGivesAnEmptyText)
{
    std::string whole;
    long needed = AllocationsOf([&] { whole = m_sorvex.writeToString(m_world.get()); });
    ASSERT_GT(needed, 100) << "the allocations of a write are not counted";
    for (bool failAfter : k_failModes) {
        for (long n = 0; n < needed; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + (failAfter ? " and all after it" : " alone"));
            std::string text = "not written";
            std::string output = CaptureStdout([&] {
                FailingAllocation failing(n, failAfter);
                text = m_sorvex.writeToString(m_world.get());
            });
            ASSERT_EQ(text, "");
            ASSERT_EQ(output, "Could not write the document (Cannot allocate memory)\n");
        }
    }
    EXPECT_EQ(m_sorvex.writeToString(m_world.get()), whole);
}

} // namespace
