// Serializer cost per body, against the floor of what it cannot avoid:
//   read  = readFromString(text)   floor = JsonCpp's parse of the text
//                                          + building the same world directly
//   write = writeToString(world)   floor = JsonCpp's styled write of the
//                                          same Json::Value
// Worlds of 1 000, 10 000 and 100 000 bodies with mixed shapes and joints, in
// both float forms. Each benchmark times the serializer and its floor in the
// same iterations; the counters give the time per body and the ratio to the
// floor (goal: at most 1.25, flat across sizes). Figures are medians of
// three runs.
#include "worldjson/sorvex.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using WorldPtr = std::unique_ptr<b2World>;

// Builds the benchmark world: a static ground with an edge and a chain, and
// bodies on a grid cycling through box, circle, triangle and a two-fixture
// body; every fifth body hangs from its neighbour by a revolute joint, every
// seventh by a distance joint; every hundredth is named.
WorldPtr BuildWorld(int bodyCount, Sorvex* names)
{
    WorldPtr world(new b2World(b2Vec2(0.0f, -10.0f)));
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-1000.0f, 0.0f), b2Vec2(1000.0f, 0.0f));
    ground->CreateFixture(&edge, 0.0f);
    b2Vec2 path[] = {{-50.0f, 5.0f}, {-40.0f, 4.0f}, {-30.0f, 5.0f}, {-20.0f, 4.0f}};
    b2ChainShape chain;
    compat::CreateChain(chain, path, 4);
    ground->CreateFixture(&chain, 0.0f);

    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.3f);
    b2CircleShape circle;
    circle.m_radius = 0.35f;
    b2Vec2 triangle[] = {{-0.4f, -0.3f}, {0.4f, -0.3f}, {0.1f, 0.4f}};
    b2PolygonShape wedge;
    wedge.Set(triangle, 3);

    b2Body* previous = nullptr;
    const int columns = 300;
    for (int i = 1; i < bodyCount; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(float(i % columns) * 1.5f - 225.0f, 2.0f + float(i / columns) * 1.5f);
        def.angle = 0.001f * float(i % 97);
        def.awake = i % 3 != 0;
        b2Body* body = world->CreateBody(&def);
        switch (i % 4) {
        case 0: body->CreateFixture(&box, 1.0f); break;
        case 1: body->CreateFixture(&circle, 2.0f); break;
        case 2: body->CreateFixture(&wedge, 0.5f); break;
        default:
            body->CreateFixture(&box, 1.0f);
            circle.m_p.Set(0.0f, 0.5f);
            body->CreateFixture(&circle, 1.0f);
            circle.m_p.SetZero();
        }
        if (names && i % 100 == 0)
            names->setBodyName(body, ("body" + std::to_string(i)).c_str());
        if (previous && i % 5 == 0) {
            b2RevoluteJointDef joint;
            joint.Initialize(previous, body, body->GetPosition());
            world->CreateJoint(&joint);
        } else if (previous && i % 7 == 0) {
            b2DistanceJointDef joint;
            joint.Initialize(previous, body, previous->GetPosition(), body->GetPosition());
            compat::SetSpring(joint, 2.0f, 0.5f);
            world->CreateJoint(&joint);
        }
        previous = body;
    }
    return world;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void SetCounters(benchmark::State& state, int bodyCount, double serializer, double floor)
{
    state.counters["per_body"] =
        benchmark::Counter(double(bodyCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["floor_ratio"] = serializer / floor;
}

void ReadDocument(benchmark::State& state)
{
    const int bodyCount = int(state.range(0));
    const bool numeric = state.range(1) != 0;
    Sorvex writer(numeric);
    WorldPtr original = BuildWorld(bodyCount, &writer);
    const std::string text = writer.writeToString(original.get());
    original.reset();

    double serializer = 0.0, floor = 0.0;
    for (auto _ : state) {
        // The floor's tree is freed inside its timing, as the reader frees
        // its own; the worlds are deleted outside both.
        Clock::time_point start = Clock::now();
        {
            Json::Value root;
            Json::Reader reader;
            reader.parse(text, root, true);
            benchmark::DoNotOptimize(root);
        }
        WorldPtr direct = BuildWorld(bodyCount, nullptr);
        Clock::time_point floorEnd = Clock::now();
        benchmark::DoNotOptimize(direct.get());

        Sorvex sorvex(numeric);
        Clock::time_point readStart = Clock::now();
        WorldPtr read(sorvex.readFromString(text));
        Clock::time_point readEnd = Clock::now();
        benchmark::DoNotOptimize(read.get());
        if (!read || read->GetBodyCount() != bodyCount)
            state.SkipWithError("the document did not read back");

        floor += Seconds(floorEnd - start);
        serializer += Seconds(readEnd - readStart);
        state.SetIterationTime(Seconds(readEnd - readStart));
    }
    SetCounters(state, bodyCount, serializer, floor);
    state.counters["document_MB"] = double(text.size()) / 1.0e6;
}

void WriteDocument(benchmark::State& state)
{
    const int bodyCount = int(state.range(0));
    const bool numeric = state.range(1) != 0;
    Sorvex sorvex(numeric);
    WorldPtr world = BuildWorld(bodyCount, &sorvex);
    const Json::Value value = sorvex.b2j(world.get());

    double serializer = 0.0, floor = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Json::StyledWriter styled;
        std::string floorText = styled.write(value);
        Clock::time_point floorEnd = Clock::now();
        benchmark::DoNotOptimize(floorText.data());

        Clock::time_point writeStart = Clock::now();
        std::string text = sorvex.writeToString(world.get());
        Clock::time_point writeEnd = Clock::now();
        benchmark::DoNotOptimize(text.data());

        floor += Seconds(floorEnd - start);
        serializer += Seconds(writeEnd - writeStart);
        state.SetIterationTime(Seconds(writeEnd - writeStart));
    }
    SetCounters(state, bodyCount, serializer, floor);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"bodies", "numeric"});
    for (int numeric : {0, 1})
        for (int bodies : {1000, 10000, 100000})
            b->Args({bodies, numeric});
    // Medians of three runs: the large worlds take one iteration each.
    b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK(ReadDocument)->Apply(Sizes);
BENCHMARK(WriteDocument)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
