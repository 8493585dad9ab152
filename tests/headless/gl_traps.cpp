/*
 * Keeps recorded call names in order in one shared list, which TakeGlCalls hands over and leaves
 * empty.
 */
#include "tests/headless/gl_traps.h"

namespace {

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

} // namespace

long RecordGlCall(const char* name)
{
    Calls().push_back(name);
    return 0;
}

std::vector<std::string> TakeGlCalls()
{
    std::vector<std::string> calls;
    calls.swap(Calls());
    return calls;
}
