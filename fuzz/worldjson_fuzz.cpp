// Fuzz target for the world JSON reader: any text is read as a document, in
// both ways a document is read (its text, parsed by simdjson or JsonCpp, and
// a JsonCpp tree of it), which must agree in everything they print and
// build; a world that comes out is written in both float forms and read
// back, then
// stepped, written and read back again: whatever Box2D makes of a readable
// world by stepping it (short of NaN) must read back. Box2D aborts on bad
// arguments, so a crash here is a check the reader is missing.
//
// Built as a libFuzzer target by fuzz/CMakeLists.txt (clang), and replayed
// over the seed corpus and the kept crash inputs by the test suite.
#include "fuzz/read_both_ways.h"
#include "worldjson/sorvex.h"
#include "worldjson/world_limits.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Both ways of reading the text must agree (read_both_ways.h).
b2World* ReadBothWays(const std::string& text, Sorvex& reader)
{
    b2World* world = nullptr;
    std::string difference = worldjson_fuzz::ReadBothWays(text, reader, world);
    if (!difference.empty()) {
        fprintf(stderr, "%s", difference.c_str());
        abort();
    }
    return world;
}

// ---- what comes out reads back ----------------------------------------------

void Step(b2World* world)
{
    for (int i = 0; i < 3; ++i)
        world->Step(1.0f / 60.0f, 4, 2);
}

// Problems a written document may legitimately meet when read back: the
// format stores inertia about the body origin, so a body whose inertia about
// its centre of mass is a sliver of that can round to nothing; a body's
// fixtures are judged as Box2D would judge each one created with its
// density after those before it, and writing lists them in Box2D's order,
// newest first, which reverses the document's: a fixture of tiny mass or
// one far from the origin that came after the others may come first and be
// refused on its own (Box2D would abort on it there); and a gear joint
// coupling two joints on the same body B is written with that body as both
// of its bodies, which Box2D cannot create.
bool IsFormatLimit(const std::string& problem)
{
    return problem.find("rotational inertia") != std::string::npos ||
           problem.find(": its mass would give body ") != std::string::npos ||
           problem.find("\"bodyA\" and \"bodyB\" are the same body") != std::string::npos;
}

// A document the writer produced must read back whole.
void CheckReadsBack(const std::string& document, bool numericFloats)
{
    Sorvex reader(numericFloats);
    b2World* world = reader.readFromString(document);
    bool whole = world != nullptr;
    for (const std::string& problem : reader.getReadProblems())
        whole = whole && IsFormatLimit(problem);
    if (!whole) {
        fprintf(stderr, "a written document did not read back whole:\n");
        for (const std::string& problem : reader.getReadProblems())
            fprintf(stderr, "  %s\n", problem.c_str());
        abort();
    }
    Step(world);
    delete world;
}

// Writes the world in both forms, checks each text against JsonCpp's
// writer (writeToString renders its own tree) and reads both back.
void CheckWritesAndReadsBack(b2World* world, Sorvex& numeric)
{
    Sorvex hex(false);
    std::string hexDocument = hex.writeToString(world);
    std::string numericDocument = numeric.writeToString(world);
    if (hexDocument != Json::StyledWriter().write(hex.b2j(world)) ||
        numericDocument != Json::StyledWriter().write(numeric.b2j(world))) {
        fprintf(stderr, "writeToString differs from the styled text of b2j\n");
        abort();
    }
    CheckReadsBack(hexDocument, false);
    CheckReadsBack(numericDocument, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Sorvex sorvex(true);
    b2World* world = ReadBothWays(text, sorvex);
    if (world == nullptr)
        return 0;

    CheckWritesAndReadsBack(world, sorvex);
    Step(world);
    // Short of an overflow (which Box2D turns into NaN), the stepped world
    // must read back.
    if (worldjson::IsFinite(*world))
        CheckWritesAndReadsBack(world, sorvex);
    else
        sorvex.writeToString(world);
    delete world;
    return 0;
}

#ifdef WORLDJSON_FUZZER
// The reader reports every skipped object on standard output; keep the
// fuzzer's own output readable.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (freopen("/dev/null", "w", stdout) == nullptr)
        return 0;
    return 0;
}
#endif
