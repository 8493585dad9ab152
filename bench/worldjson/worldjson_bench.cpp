// Serializer cost per body, against JsonCpp's parse alone and against the
// floor of what a reader on JsonCpp could not avoid:
//   read  = readFromString(text)   jsoncpp = JsonCpp's parse of the text
//                                  floor = JsonCpp's parse of the text
//                                          + building the same world directly
//   write = writeToString(world)   floor = JsonCpp's styled write of the
//                                          same Json::Value
// Worlds of 1 000, 10 000 and 100 000 bodies with mixed shapes and joints, in
// both float forms. Each benchmark times the serializer and its floor in the
// same iterations; the counters give the time per body and the ratios to
// the floor and to JsonCpp's parse. Figures are medians of three runs.
//
// The others run each measurement in a fresh process (this program started
// again with --child), so that none inherits the memory, the heap or the
// caches of another:
//   ReadDocumentTime          one readFromString(text), and one JsonCpp
//                             parse alone, each timed in its own process
//                             (goal: the read at most 0.5 of the parse,
//                             flat across sizes);
//   ReadDocumentPeakMemory    the peak resident size of a process that
//                             reads the document file (readFromFile), of one
//                             that reads the file into a string and passes
//                             it to readFromString (the caller keeping the
//                             text, or moving it in), and of one that reads
//                             the file the same way and only parses it with
//                             JsonCpp (goal: the reader at most 0.6 times
//                             JsonCpp's parse);
//   ReadDocumentInstructions  the instructions of readFromString, of
//                             JsonCpp's parse alone and of the floor,
//                             counted by valgrind's callgrind (exact,
//                             whatever else the machine is doing; goal: the
//                             read at most 0.5 of the parse).
// and one writing:
//   WriteDocumentPeakMemory   how far saveToFile, writeToString and JsonCpp's
//                             own streamed write of b2j raise the peak
//                             resident size above the process's size with
//                             the world built.
#include "worldjson/document_files.h"
#include "worldjson/sorvex.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// The document of the benchmark world, in the given float form.
std::string WriteBenchmarkDocument(int bodyCount, bool numeric)
{
    Sorvex writer(numeric);
    WorldPtr original = BuildWorld(bodyCount, &writer);
    return writer.writeToString(original.get());
}

// JsonCpp's parse of the text alone, with comments collected (the tree is
// kept, so that freeing it is not counted).
std::unique_ptr<Json::Value> ParseWithJsonCpp(const std::string& text)
{
    std::unique_ptr<Json::Value> root(new Json::Value);
    Json::Reader reader;
    reader.parse(text.data(), text.data() + text.size(), *root, true);
    benchmark::DoNotOptimize(root.get());
    return root;
}

// What reading a document with JsonCpp could not avoid: its parse of the
// text, the tree freed again, and building the same world directly through
// Box2D.
WorldPtr ParseAndBuildDirectly(const std::string& text, int bodyCount)
{
    ParseWithJsonCpp(text);
    return BuildWorld(bodyCount, nullptr);
}

void ReadDocument(benchmark::State& state)
{
    const int bodyCount = int(state.range(0));
    const bool numeric = state.range(1) != 0;
    const std::string text = WriteBenchmarkDocument(bodyCount, numeric);

    double serializer = 0.0, floor = 0.0, parse = 0.0;
    for (auto _ : state) {
        // The floor's tree is freed inside its timing, as the reader frees
        // its own; the worlds are deleted outside both.
        Clock::time_point start = Clock::now();
        WorldPtr direct = ParseAndBuildDirectly(text, bodyCount);
        Clock::time_point floorEnd = Clock::now();
        benchmark::DoNotOptimize(direct.get());
        direct.reset();

        Clock::time_point parseStart = Clock::now();
        std::unique_ptr<Json::Value> tree = ParseWithJsonCpp(text);
        Clock::time_point parseEnd = Clock::now();
        tree.reset();

        Sorvex sorvex(numeric);
        Clock::time_point readStart = Clock::now();
        WorldPtr read(sorvex.readFromString(text));
        Clock::time_point readEnd = Clock::now();
        benchmark::DoNotOptimize(read.get());
        if (!read || read->GetBodyCount() != bodyCount)
            state.SkipWithError("the document did not read back");

        floor += Seconds(floorEnd - start);
        parse += Seconds(parseEnd - parseStart);
        serializer += Seconds(readEnd - readStart);
        state.SetIterationTime(Seconds(readEnd - readStart));
    }
    SetCounters(state, bodyCount, serializer, floor);
    state.counters["jsoncpp_ratio"] = serializer / parse;
    state.counters["document_MB"] = double(text.size()) / 1.0e6;
}

// ---------------------------------------------------------------------------
// Measurements in fresh processes

const char kChildFlag[] = "--child";
// The last line of a child's standard output starts with this; the reader
// prints its notes on the same output.
const char kResultTag[] = "result:";

std::string ThisProgram()
{
    std::vector<char> path(4096);
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), size_t(length)) : std::string();
}

// Runs a program to its end; its standard output, or false (with a reason)
// when it could not be started or did not exit with 0.
bool RunProgram(const std::vector<std::string>& args, std::string& output, std::string& problem)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        problem = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        problem = "could not start " + args[0];
        return false;
    }
    output.clear();
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            output.append(buffer, size_t(got));
        else if (errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = args[0] + " failed";
        return false;
    }
    return true;
}

// The numbers on the result line of a child's output.
std::vector<double> ResultOf(const std::string& output)
{
    std::vector<double> numbers;
    size_t at = output.rfind(kResultTag);
    if (at == std::string::npos)
        return numbers;
    std::istringstream line(output.substr(at + sizeof kResultTag - 1));
    for (double number; line >> number;)
        numbers.push_back(number);
    return numbers;
}

// Runs this program again as a child (kChildFlag, then args) and gives the
// numbers of its result line, which must be `count` of them; false after
// marking the benchmark skipped.
bool ChildResult(benchmark::State& state, const std::vector<std::string>& args, size_t count,
                 std::vector<double>& result)
{
    std::vector<std::string> command = {ThisProgram(), kChildFlag};
    command.insert(command.end(), args.begin(), args.end());
    std::string output, problem;
    if (!RunProgram(command, output, problem)) {
        state.SkipWithError(problem.c_str());
        return false;
    }
    result = ResultOf(output);
    if (result.size() != count) {
        state.SkipWithError("the child gave no result");
        return false;
    }
    return true;
}

// A child's figure for a document of bodyCount bodies that it read: its
// result line is the figure and the bodies the read gave, which must be all
// of them; false after marking the benchmark skipped.
bool ChildReadFigure(benchmark::State& state, const std::vector<std::string>& args, int bodyCount, double& figure)
{
    std::vector<double> result;
    if (!ChildResult(state, args, 2, result))
        return false;
    if (result[1] != bodyCount) {
        state.SkipWithError("the document did not read back");
        return false;
    }
    figure = result[0];
    return true;
}

// A folder of its own in the system's temporary folder, removed with what
// it holds when this goes; an empty path when none could be made.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "worldjson-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The peak resident size of this process's memory (VmHWM). Not getrusage's
// ru_maxrss: a process started by posix_spawn counts in it the peak of the
// parent's memory it ran in until its exec, so every measurement after a
// large one would report the large one.
long PeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return atol(line.c_str() + 6);
    return -1;
}

// Child: reads the document file at path one way and prints the process's
// peak resident size (kB) and the number of bodies read.
//   file     readFromFile(path)
//   string   the file read into a string, then readFromString(text)
//   moved    the same, with readFromString(std::move(text))
//   jsoncpp  the file read into a string, then only JsonCpp's parse
int PeakChild(const std::string& how, const char* path, bool numeric)
{
    double bodies = 0.0;
    std::unique_ptr<b2World> world;
    Sorvex sorvex(numeric);
    if (how == "file") {
        world.reset(sorvex.readFromFile(path));
    } else {
        std::string text;
        if (!worldjson::ReadDocumentFile(path, text))
            return 1;
        if (how == "string") {
            world.reset(sorvex.readFromString(text));
        } else if (how == "moved") {
            world.reset(sorvex.readFromString(std::move(text)));
        } else if (how == "jsoncpp") {
            Json::Value root;
            Json::Reader reader;
            if (!reader.parse(text.data(), text.data() + text.size(), root, true))
                return 1;
            bodies = double(root["body"].size());
        } else {
            return 2;
        }
    }
    if (world)
        bodies = world->GetBodyCount();
    printf("%s %ld %.0f\n", kResultTag, PeakResidentKilobytes(), bodies);
    return 0;
}

// The resident size of this process's memory now (VmRSS).
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return atol(line.c_str() + 6);
    return -1;
}

// Child: builds the benchmark world, writes its document one way and prints
// how far the write raised the process's peak resident size above what it
// held just before (kB; the peak is reset there, through clear_refs) and the
// document's size in bytes.
//   file     saveToFile(path)
//   string   writeToString
//   jsoncpp  b2j, then JsonCpp's StyledStreamWriter into a file stream (the
//            same text as saveToFile, through a whole Json::Value)
int WritePeakChild(const std::string& how, const char* path, int bodyCount, bool numeric)
{
    Sorvex sorvex(numeric);
    WorldPtr world = BuildWorld(bodyCount, &sorvex);
    if (!(std::ofstream("/proc/self/clear_refs") << "5"))
        return 1;
    long before = ResidentKilobytes();
    double bytes = 0.0;
    if (how == "string") {
        std::string text = sorvex.writeToString(world.get());
        bytes = double(text.size());
    } else {
        if (how == "file") {
            if (!sorvex.saveToFile(world.get(), path))
                return 1;
        } else if (how == "jsoncpp") {
            std::ofstream file(path, std::ios::binary);
            Json::StyledStreamWriter("   ").write(file, sorvex.b2j(world.get()));
        } else {
            return 2;
        }
        std::error_code error;
        bytes = double(std::filesystem::file_size(path, error));
    }
    printf("%s %ld %.0f\n", kResultTag, PeakResidentKilobytes() - before, bytes);
    return 0;
}

// Child, run under callgrind: the instructions of the floor and of the read,
// each in a dump named after it.
int InstructionsChild(int bodyCount, bool numeric)
{
    const std::string text = WriteBenchmarkDocument(bodyCount, numeric);
    CALLGRIND_ZERO_STATS;
    std::unique_ptr<Json::Value> tree = ParseWithJsonCpp(text);
    CALLGRIND_DUMP_STATS_AT("jsoncpp");
    tree.reset();
    CALLGRIND_ZERO_STATS;
    WorldPtr direct = ParseAndBuildDirectly(text, bodyCount);
    CALLGRIND_DUMP_STATS_AT("floor");
    direct.reset();
    Sorvex sorvex(numeric);
    CALLGRIND_ZERO_STATS;
    WorldPtr read(sorvex.readFromString(text));
    CALLGRIND_DUMP_STATS_AT("read");
    printf("%s %d\n", kResultTag, read ? read->GetBodyCount() : -1);
    return 0;
}

// Child: reads the document file into a string, then times one read of it
// and prints the milliseconds and the number of bodies read:
//   read     readFromString(text)
//   jsoncpp  JsonCpp's parse alone (comments collected; the tree is kept)
int TimeChild(const std::string& how, const char* path, bool numeric)
{
    std::string text;
    if (!worldjson::ReadDocumentFile(path, text))
        return 1;
    double bodies = 0.0;
    Sorvex sorvex(numeric);
    Clock::time_point start = Clock::now();
    if (how == "read") {
        WorldPtr world(sorvex.readFromString(text));
        Clock::time_point end = Clock::now();
        bodies = world ? world->GetBodyCount() : -1;
        printf("%s %.3f %.0f\n", kResultTag, Seconds(end - start) * 1e3, bodies);
        return 0;
    }
    if (how != "jsoncpp")
        return 2;
    std::unique_ptr<Json::Value> tree = ParseWithJsonCpp(text);
    Clock::time_point end = Clock::now();
    bodies = double((*tree)["body"].size());
    printf("%s %.3f %.0f\n", kResultTag, Seconds(end - start) * 1e3, bodies);
    return 0;
}

int RunChild(int argc, char** argv)
{
    if (argc == 6 && strcmp(argv[2], "peak") == 0)
        return PeakChild(argv[3], argv[4], atoi(argv[5]) != 0);
    if (argc == 6 && strcmp(argv[2], "time") == 0)
        return TimeChild(argv[3], argv[4], atoi(argv[5]) != 0);
    if (argc == 5 && strcmp(argv[2], "instructions") == 0)
        return InstructionsChild(atoi(argv[3]), atoi(argv[4]) != 0);
    if (argc == 7 && strcmp(argv[2], "write-peak") == 0)
        return WritePeakChild(argv[3], argv[4], atoi(argv[5]), atoi(argv[6]) != 0);
    fprintf(stderr, "usage: %s --child peak file|string|moved|jsoncpp PATH NUMERIC\n"
                    "       %s --child time read|jsoncpp PATH NUMERIC\n"
                    "       %s --child instructions BODIES NUMERIC\n"
                    "       %s --child write-peak file|string|jsoncpp PATH BODIES NUMERIC\n",
            argv[0], argv[0], argv[0], argv[0]);
    return 2;
}

// Writes the benchmark document into folder; its path, or an empty one
// (the benchmark marked skipped) when there is no folder.
std::string WriteDocumentFile(benchmark::State& state, const TemporaryFolder& folder, int bodyCount, bool numeric,
                              double& fileBytes)
{
    if (folder.path().empty()) {
        state.SkipWithError("no temporary folder");
        return std::string();
    }
    const std::string path = folder.path() + "/document.json";
    std::string text = WriteBenchmarkDocument(bodyCount, numeric);
    fileBytes = double(text.size());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void ReadDocumentPeakMemory(benchmark::State& state)
{
    const int bodyCount = int(state.range(0));
    const int numeric = int(state.range(1));
    TemporaryFolder folder;
    double fileBytes = 0.0;
    const std::string path = WriteDocumentFile(state, folder, bodyCount, numeric != 0, fileBytes);
    if (path.empty())
        return;
    const char* ways[] = {"file", "string", "moved", "jsoncpp"};
    const int kWays = 4;
    double peak[kWays] = {};
    for (auto _ : state) {
        for (int way = 0; way < kWays; ++way) {
            double kilobytes = 0.0;
            if (!ChildReadFigure(state, {"peak", ways[way], path, std::to_string(numeric)}, bodyCount, kilobytes))
                return;
            peak[way] = kilobytes * 1024.0;
        }
    }
    state.counters["document_MB"] = fileBytes / 1.0e6;
    state.counters["file_MB"] = peak[0] / 1.0e6;
    state.counters["string_MB"] = peak[1] / 1.0e6;
    state.counters["moved_MB"] = peak[2] / 1.0e6;
    state.counters["jsoncpp_MB"] = peak[3] / 1.0e6;
    state.counters["file_per_document"] = peak[0] / fileBytes;
    state.counters["file_per_jsoncpp"] = peak[0] / peak[3];
    state.counters["string_per_jsoncpp"] = peak[1] / peak[3];
    state.counters["moved_per_jsoncpp"] = peak[2] / peak[3];
}

// The time of one read of the document as a program that starts, reads it
// and ends would take it: readFromString(text) and JsonCpp's parse alone,
// each in a fresh process (the text read from the file first, untimed), the
// median of three processes each. In one process, each measurement would
// find the heap as the one before left it (millions of JsonCpp's small
// blocks freed), which slows the next.
void ReadDocumentTime(benchmark::State& state)
{
    const int bodyCount = int(state.range(0));
    const int numeric = int(state.range(1));
    TemporaryFolder folder;
    double fileBytes = 0.0;
    const std::string path = WriteDocumentFile(state, folder, bodyCount, numeric != 0, fileBytes);
    if (path.empty())
        return;
    const char* ways[] = {"read", "jsoncpp"};
    double median[2] = {};
    for (auto _ : state) {
        for (int way = 0; way < 2; ++way) {
            std::vector<double> times;
            for (int run = 0; run < 3; ++run) {
                double milliseconds = 0.0;
                if (!ChildReadFigure(state, {"time", ways[way], path, std::to_string(numeric)}, bodyCount,
                                     milliseconds))
                    return;
                times.push_back(milliseconds);
            }
            std::sort(times.begin(), times.end());
            median[way] = times[1];
        }
    }
    state.counters["read_ms"] = median[0];
    state.counters["jsoncpp_ms"] = median[1];
    state.counters["read_us_per_body"] = median[0] * 1e3 / bodyCount;
    state.counters["jsoncpp_ratio"] = median[0] / median[1];
}

// The total of the callgrind dump in folder that `name` triggered; -1 when
// there is none.
double DumpTotal(const std::string& folder, const std::string& name)
{
    const std::string trigger = "desc: Trigger: Client Request: " + name;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().rfind("callgrind.", 0) != 0)
            continue;
        std::ifstream dump(entry.path());
        bool triggered = false;
        for (std::string line; std::getline(dump, line);) {
            if (line == trigger)
                triggered = true;
            else if (triggered && (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0))
                return atof(line.c_str() + line.find(':') + 1);
        }
    }
    return -1.0;
}

void ReadDocumentInstructions(benchmark::State& state)
{
    const int bodyCount = int(state.range(0));
    const int numeric = int(state.range(1));
    TemporaryFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    double read = 0.0, floor = 0.0, parse = 0.0;
    for (auto _ : state) {
        std::string output, problem;
        std::vector<std::string> command = {
            "valgrind", "--tool=callgrind", "--callgrind-out-file=" + folder.path() + "/callgrind.%p",
            "--log-file=" + folder.path() + "/valgrind.log", ThisProgram(), kChildFlag, "instructions",
            std::to_string(bodyCount), std::to_string(numeric)};
        if (!RunProgram(command, output, problem)) {
            state.SkipWithError((problem + " (is valgrind installed?)").c_str());
            return;
        }
        std::vector<double> result = ResultOf(output);
        if (result.size() != 1 || result[0] != bodyCount) {
            state.SkipWithError("the document did not read back");
            return;
        }
        read = DumpTotal(folder.path(), "read");
        floor = DumpTotal(folder.path(), "floor");
        parse = DumpTotal(folder.path(), "jsoncpp");
        if (read <= 0.0 || floor <= 0.0 || parse <= 0.0) {
            state.SkipWithError("no callgrind totals");
            return;
        }
    }
    state.counters["read_per_body"] = read / bodyCount;
    state.counters["jsoncpp_per_body"] = parse / bodyCount;
    state.counters["jsoncpp_ratio"] = read / parse;
    state.counters["floor_per_body"] = floor / bodyCount;
    state.counters["floor_ratio"] = read / floor;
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

// How much memory writing a document takes beyond the world, each way in a
// fresh process (see WritePeakChild). Goal: saveToFile needs a small part
// of the document's size (one body's tree, a 64 KiB piece of text and the
// index maps), writeToString the text it returns and little more.
void WriteDocumentPeakMemory(benchmark::State& state)
{
    const int bodyCount = int(state.range(0));
    const int numeric = int(state.range(1));
    TemporaryFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder.path() + "/document.json";
    const char* ways[] = {"file", "string", "jsoncpp"};
    const int kWays = 3;
    double extra[kWays] = {}, bytes = 0.0;
    for (auto _ : state) {
        for (int way = 0; way < kWays; ++way) {
            std::vector<double> result;
            if (!ChildResult(state, {"write-peak", ways[way], path, std::to_string(bodyCount), std::to_string(numeric)},
                             2, result))
                return;
            extra[way] = result[0] * 1024.0;
            bytes = result[1];
        }
    }
    state.counters["document_MB"] = bytes / 1.0e6;
    state.counters["file_MB"] = extra[0] / 1.0e6;
    state.counters["string_MB"] = extra[1] / 1.0e6;
    state.counters["jsoncpp_MB"] = extra[2] / 1.0e6;
    state.counters["file_per_document"] = extra[0] / bytes;
    state.counters["string_per_document"] = extra[1] / bytes;
    state.counters["jsoncpp_per_document"] = extra[2] / bytes;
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

// One measurement each: a fresh process gives the same figure every time.
void OnceEach(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"bodies", "numeric"});
    for (int numeric : {0, 1})
        for (int bodies : {1000, 10000, 100000})
            b->Args({bodies, numeric});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(ReadDocument)->Apply(Sizes);
BENCHMARK(WriteDocument)->Apply(Sizes);
BENCHMARK(ReadDocumentPeakMemory)->Apply(OnceEach);
BENCHMARK(ReadDocumentTime)->Apply(OnceEach);
BENCHMARK(ReadDocumentInstructions)->Apply(OnceEach);
BENCHMARK(WriteDocumentPeakMemory)->Apply(OnceEach);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], kChildFlag) == 0)
        return RunChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
