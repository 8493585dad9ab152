// worldjson: checks, converts and steps world JSON documents, and builds
// and runs the program's scenes without a window.
//
//   worldjson check FILE
//   worldjson convert --hex|--numeric IN OUT
//   worldjson step FILE --steps N [--hz HZ] [--hex|--numeric] OUT
//   worldjson scenes
//   worldjson export-scene TITLE OUT
//   worldjson run-scene TITLE STEPS [HZ]
//   worldjson replay FILE
#include "session/recording_file.h"
#include "session/timeline.h"
#include "tools/headless.h"
#include "worldjson/sorvex.h"
#include "worldjson/value_limits.h"
#include "worldjson/world_limits.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each command and what it takes, as the usage lines show them.
struct Command
{
    const char* name;
    // Must not be null: Usage and WrongArguments read its first character to decide whether a
    // space is needed before it.
    const char* arguments;
};
// The table feeds only the usage lines and their order. main compares command names itself, so a
// new command needs a row here, a branch there, and a place in the help text and the
// unknown-command message.
const Command k_commands[] = {
    {"check", "FILE"},
    {"convert", "--hex|--numeric IN OUT"},
    {"step", "FILE --steps N [--hz HZ] [--hex|--numeric] OUT"},
    {"scenes", ""},
    {"export-scene", "TITLE OUT"},
    {"run-scene", "TITLE STEPS [HZ]"},
    {"replay", "FILE"},
};

// The limits and defaults are typed out here by hand. A change to k_maxSteps, k_minHz, k_maxHz,
// the default of 60 Hz or the iteration counts in StepWorld has to be repeated in this text.
const char* const kHelp =
    "worldjson: check, convert and step Box2D world JSON documents, and build\n"
    "and run the program's scenes without a window.\n"
    "\n"
    "  check FILE\n"
    "      Reads the document and prints a summary: gravity, world flags, bodies by\n"
    "      type, fixtures by shape, joints by kind, and the names it holds. Exit\n"
    "      status 0 when the whole document was read, 1 when it could not be read or\n"
    "      objects in it were skipped (each is listed).\n"
    "\n"
    "  convert --hex|--numeric IN OUT\n"
    "      Rewrites a document with its floats as eight-digit hex strings of their\n"
    "      bits (--hex, exact) or as JSON numbers (--numeric). Names are kept. A\n"
    "      document that cannot be read whole is not converted (exit status 1).\n"
    "\n"
    "  step FILE --steps N [--hz HZ] [--hex|--numeric] OUT\n"
    "      Reads the world, steps it N times at HZ steps per second (default 60;\n"
    "      8 velocity and 3 position iterations) and writes the result to OUT,\n"
    "      with numbers unless --hex is given. N is a whole number from 0 to\n"
    "      1000000000, HZ a number from 1 to 1000000. Exit status 1 when the\n"
    "      document could not be read whole, when its fixtures came to overlap\n"
    "      in more pairs than Box2D can handle (nothing is written then), or\n"
    "      when OUT could not be written.\n"
    "\n"
    "  scenes\n"
    "      Lists the titles of the program's scenes, one a line, in the order of\n"
    "      its scene list.\n"
    "\n"
    "  export-scene TITLE OUT\n"
    "      Builds the scene of that exact title as the program does when it is\n"
    "      chosen, without a window, and writes its world to OUT with hex floats.\n"
    "      What the scene keeps outside its world (its listeners, user data and\n"
    "      per-frame work) is not part of the document.\n"
    "\n"
    "  run-scene TITLE STEPS [HZ]\n"
    "      Builds the scene and runs STEPS frames of it (a whole number from 0 to\n"
    "      1000000000) at HZ steps per second (a number from 1 to 1000000, default\n"
    "      60) as the program runs them, with nothing drawn: the program's default\n"
    "      solver settings and the scene's own per-frame work (forces, motors,\n"
    "      bodies it adds or removes) and contact listeners, with no key pressed\n"
    "      and no mouse. Prints the number of bodies and a hash of their\n"
    "      positions, angles and velocities, bit for bit: FNV-1a (64 bits) over\n"
    "      each body's position x and y, angle, linear velocity x and y and\n"
    "      angular velocity, each float's bits least significant byte first,\n"
    "      bodies in the world's list order.\n"
    "\n"
    "  replay FILE\n"
    "      Plays a session the program recorded (scenelab --record FILE, or\n"
    "      Record under Tools) without a display: each scene it names, made from\n"
    "      the random stream and with the settings the recording starts with,\n"
    "      every recorded input and settings change, frame by frame, each scene's\n"
    "      own per-frame work as in the window, nothing drawn. Prints the number\n"
    "      of frames and the hash of the bodies after the last one (as run-scene\n"
    "      hashes them). Exit status 0 when every frame's bodies hash as\n"
    "      recorded; 1, with one line, at the first frame that does not, or for a\n"
    "      recording that cannot be read, is cut short, names a scene this\n"
    "      program does not have or was made by another build.\n"
    "\n"
    "  An unknown title (matching is exact) prints one line and exits with\n"
    "  status 1.\n"
    "\n"
    "  --help\n"
    "      Prints this text.\n"
    "\n"
    "Numbers are plain decimals: digits, and for HZ a point and more digits\n"
    "(59.94); no sign, exponent (1e3) or hex (0x10). A bad argument prints one\n"
    "line on standard error that names it and what it accepts, and exits with\n"
    "status 2 (with no arguments, the usage). Documents are described in\n"
    "docs/worldjson-format.md.\n";

int Usage()
{
    // Only the first line carries the word. The rest print an empty lead padded to the same six
    // columns, so the commands line up.
    const char* lead = "usage:";
    for (const Command& command : k_commands) {
        fprintf(stderr, "%-6s worldjson %s%s%s\n", lead, command.name, command.arguments[0] ? " " : "",
                command.arguments);
        lead = "";
    }
    return 2;
}

// A bad argument: one line on standard error, exit status 2.
int ArgumentError(const char* command, const std::string& problem)
{
    fprintf(stderr, "worldjson %s: %s\n", command, problem.c_str());
    return 2;
}

// The command's arguments did not add up: its usage line.
int WrongArguments(const char* command, const std::string& problem)
{
    for (const Command& entry : k_commands)
        if (strcmp(entry.name, command) == 0)
            return ArgumentError(command, problem + "; usage: worldjson " + entry.name +
                                              (entry.arguments[0] ? " " : "") + entry.arguments);
    // Reached only for a command that has no row in the table; the problem is then printed without
    // a usage line.
    return ArgumentError(command, problem);
}

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// A number argument: its name in messages and the values it accepts.
struct NumberArgument
{
    const char* name;
    // Also decides the syntax: ParseNumber allows a decimal point only when this is false.
    bool whole;
    // Both ends are accepted values. They should be whole numbers, as accepts prints them without
    // decimals and would show 0.5 as 0.
    double low, high;

    std::string accepts() const
    {
        char text[96];
        snprintf(text, sizeof text, "%s from %.0f to %.0f", whole ? "a whole number" : "a number", low, high);
        return text;
    }
};

// Fits a 32-bit long, and a double holds it exactly, so the step counts parsed as doubles convert
// to long without loss.
const long k_maxSteps = 1000000000;
const double k_minHz = 1.0;
const double k_maxHz = 1.0e6;
// The options of step and the positional arguments of run-scene share their limits but not their
// names, so that a message names the argument as the usage line shows it.
const NumberArgument k_stepsOption = {"--steps", true, 0.0, double(k_maxSteps)};
const NumberArgument k_hzOption = {"--hz", false, k_minHz, k_maxHz};
const NumberArgument k_stepsArgument = {"STEPS", true, 0.0, double(k_maxSteps)};
const NumberArgument k_hzArgument = {"HZ", false, k_minHz, k_maxHz};

// Unlike isdigit, this does not depend on the locale and is defined for negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal text: digits, then, where a fraction is allowed, a point
// and more digits. No sign, exponent, hex prefix or spaces.
bool IsPlainDecimal(const char* text, bool fraction)
{
    const char* c = text;
    // Refuses empty text as well, since its first character is the terminator.
    if (!IsDigit(*c))
        return false;
    while (IsDigit(*c))
        ++c;
    // Digits are needed on both sides of the point: 59.94 passes, while 60. and .5 do not.
    if (fraction && *c == '.') {
        ++c;
        if (!IsDigit(*c))
            return false;
        while (IsDigit(*c))
            ++c;
    }
    // Anything left over fails the whole text; for 1e3 the scan stops at the e.
    return *c == '\0';
}

// The value of a number argument; false after one line saying what it
// accepts.
bool ParseNumber(const char* command, const NumberArgument& argument, const char* text, double& value)
{
    // The form is checked first because strtod alone would also take 1e3, 0x10, leading spaces,
    // inf and nan. An HZ of 0.5 passes this check but fails the range below.
    if (IsPlainDecimal(text, !argument.whole)) {
        // A string of digits too long for a double becomes infinity and is then refused by the
        // upper limit. The caller's variable is overwritten even when the number is refused.
        value = strtod(text, nullptr);
        if (value >= argument.low && value <= argument.high)
            return true;
    }
    // The status that ArgumentError returns is dropped here; callers return 2 themselves when they
    // get false.
    ArgumentError(command, std::string(argument.name) + " must be " + argument.accepts() + ", not " + Quoted(text));
    return false;
}

using WorldPtr = std::unique_ptr<b2World>;

// Reads a document; null (after the reader's own messages) when it could
// not be read at all.
WorldPtr Read(Sorvex& sorvex, const char* path)
{
    // The caller owns the world from here on, and it is deleted with the pointer.
    return WorldPtr(sorvex.readFromFile(path));
}

// Stricter than Read: a document with skipped objects counts as a failure, although world then
// holds what could be read. Convert and StepWorld use this so that they never write a document
// with parts missing; Check uses Read because it reports on partial documents too.
bool ReadWhole(Sorvex& sorvex, const char* path, WorldPtr& world)
{
    world = Read(sorvex, path);
    if (!world)
        return false;
    size_t skipped = sorvex.getReadProblems().size();
    if (skipped > 0) {
        printf("%s: %zu object%s could not be read\n", path, skipped, skipped == 1 ? "" : "s");
        return false;
    }
    return true;
}

// Joins the entries in key order, for example "dynamic 2, static 1"; an empty map gives empty
// text.
std::string Counts(const std::map<std::string, int>& counts)
{
    std::string text;
    for (const auto& entry : counts)
        text += (text.empty() ? "" : ", ") + entry.first + " " + std::to_string(entry.second);
    return text;
}

// Lists the distinct names in sorted order, with a count behind those used more than once, such as
// "wheel (2)".
std::string Names(std::map<std::string, int> names)
{
    const size_t kShown = 12;
    std::string text;
    size_t shown = 0;
    for (const auto& entry : names) {
        // The comparison comes before the increment, so the thirteenth name ends the list: 12
        // names are all shown, 14 give twelve and "and 2 more". The rest is counted in distinct
        // names, not in objects.
        if (shown++ == kShown) {
            text += ", and " + std::to_string(names.size() - kShown) + " more";
            break;
        }
        text += (text.empty() ? "" : ", ") + entry.first;
        if (entry.second > 1)
            text += " (" + std::to_string(entry.second) + ")";
    }
    return text.empty() ? "none" : text;
}

const char* ShapeName(const b2Shape* shape)
{
    switch (shape->GetType()) {
    case b2Shape::e_circle: return "circle";
    case b2Shape::e_edge: return "edge";
    case b2Shape::e_polygon: return "polygon";
    case b2Shape::e_chain: return "chain";
    default: return "other";
    }
}

const char* JointName(const b2Joint* joint)
{
    switch (joint->GetType()) {
    case e_revoluteJoint: return "revolute";
    case e_prismaticJoint: return "prismatic";
    // Ropes can be distance joints as far as Box2D's type goes, so compat::IsRope has to tell them
    // apart.
    case e_distanceJoint: return compat::IsRope(joint) ? "rope" : "distance";
    case e_pulleyJoint: return "pulley";
    case e_mouseJoint: return "mouse";
    case e_gearJoint: return "gear";
    case e_wheelJoint: return "wheel";
    case e_weldJoint: return "weld";
    case e_frictionJoint: return "friction";
    // Covers kinds without a word of their own here, such as Box2D's motor joint.
    default: return "other";
    }
}

const char* OnOff(bool flag) { return flag ? "on" : "off"; }

// Prints the summary even when objects were skipped, so the figures describe what was read; the
// exit status tells whether that was everything.
int Check(const char* path)
{
    Sorvex sorvex(true);
    WorldPtr world = Read(sorvex, path);
    if (!world) {
        printf("%s: not read\n", path);
        return 1;
    }

    std::map<std::string, int> bodyTypes, shapes, joints, bodyNames, fixtureNames, jointNames;
    int fixtureCount = 0;
    // Indexed by the body's type, so the order has to follow Box2D's enum: static 0, kinematic 1,
    // dynamic 2.
    static const char* const kBodyTypes[] = {"static", "kinematic", "dynamic"};
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        ++bodyTypes[kBodyTypes[body->GetType()]];
        std::string name = sorvex.getBodyName(body);
        // Objects without a name are left out, so the name lists can cover fewer objects than the
        // counts above them.
        if (!name.empty())
            ++bodyNames[name];
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            // Skipped before anything is counted, so the total, the shapes and the names all leave
            // twins out alike.
            if (compat::IsTwin(fixture))
                continue;
            ++fixtureCount;
            ++shapes[ShapeName(fixture->GetShape())];
            std::string fixtureName = sorvex.getFixtureName(fixture);
            if (!fixtureName.empty())
                ++fixtureNames[fixtureName];
        }
    }
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
        ++joints[JointName(joint)];
        std::string name = sorvex.getJointName(joint);
        if (!name.empty())
            ++jointNames[name];
    }

    b2Vec2 gravity = world->GetGravity();
    printf("%s\n", path);
    printf("  gravity   (%g, %g)\n", gravity.x, gravity.y);
    printf("  flags     allowSleep %s, autoClearForces %s, warmStarting %s, continuousPhysics %s, subStepping %s\n",
           OnOff(world->GetAllowSleeping()), OnOff(world->GetAutoClearForces()), OnOff(world->GetWarmStarting()),
           OnOff(world->GetContinuousPhysics()), OnOff(world->GetSubStepping()));
    // The breakdown and its brackets appear only when there is something to break down: "3
    // (dynamic 2, static 1)", but a bare 0 for an empty world.
    printf("  bodies    %d%s%s%s\n", world->GetBodyCount(), bodyTypes.empty() ? "" : " (",
           Counts(bodyTypes).c_str(), bodyTypes.empty() ? "" : ")");
    printf("  fixtures  %d%s%s%s\n", fixtureCount, shapes.empty() ? "" : " (", Counts(shapes).c_str(),
           shapes.empty() ? "" : ")");
    printf("  joints    %d%s%s%s\n", world->GetJointCount(), joints.empty() ? "" : " (", Counts(joints).c_str(),
           joints.empty() ? "" : ")");
    printf("  names     bodies: %s\n", Names(bodyNames).c_str());
    printf("            fixtures: %s\n", Names(fixtureNames).c_str());
    printf("            joints: %s\n", Names(jointNames).c_str());

    const std::vector<std::string>& problems = sorvex.getReadProblems();
    if (problems.empty()) {
        printf("  read whole\n");
        return 0;
    }
    printf("  skipped   %zu object%s:\n", problems.size(), problems.size() == 1 ? "" : "s");
    // With 14 problems, ten are printed and then "and 4 more".
    const size_t kListed = 10;
    for (size_t i = 0; i < problems.size() && i < kListed; ++i)
        printf("    %s\n", problems[i].c_str());
    if (problems.size() > kListed)
        printf("    and %zu more\n", problems.size() - kListed);
    return 1;
}

// Leaves numeric alone when the argument is not a form. StepWorld relies on this: it tries each
// argument here and keeps its default if none matches. When both forms are given, the last one
// wins.
bool ParseForm(const char* argument, bool& numeric)
{
    if (strcmp(argument, "--hex") == 0)
        numeric = false;
    else if (strcmp(argument, "--numeric") == 0)
        numeric = true;
    else
        return false;
    return true;
}

int Convert(int argc, char** argv)
{
    bool numeric = false;
    // Five counts the program, the command, the form and the two files; it has to be checked
    // before argv is read further.
    if (argc != 5)
        return WrongArguments("convert", "it takes a form and two files");
    if (!ParseForm(argv[2], numeric))
        return ArgumentError("convert", "the form must be --hex or --numeric, not " + Quoted(argv[2]));
    // One Sorvex both reads and writes, because it is the object that holds the names; writing
    // through a second one would lose them.
    Sorvex sorvex(numeric);
    WorldPtr world;
    if (!ReadWhole(sorvex, argv[3], world)) {
        // Returns before saveToFile, so a document that could not be read whole leaves OUT
        // untouched.
        printf("%s: not converted\n", argv[3]);
        return 1;
    }
    return sorvex.saveToFile(world.get(), argv[4]) ? 0 : 1;
}

int StepWorld(int argc, char** argv)
{
    const char* input = nullptr;
    const char* output = nullptr;
    // -1 marks a missing --steps. It cannot come from the user, since ParseNumber takes no sign.
    double steps = -1.0, hz = 60.0;
    bool numeric = true;
    for (int i = 2; i < argc; ++i) {
        const char* argument = argv[i];
        bool isSteps = strcmp(argument, "--steps") == 0;
        if (isSteps || strcmp(argument, "--hz") == 0) {
            const NumberArgument& option = isSteps ? k_stepsOption : k_hzOption;
            // Checked before the index moves on, as argv[argc] is null and must not reach
            // ParseNumber.
            if (i + 1 == argc)
                return ArgumentError("step", std::string(argument) + " needs a value: " + option.accepts());
            // The increment consumes the value so that the loop does not take it for a file name.
            // The conditional yields the variable itself, so ParseNumber writes straight into
            // steps or hz.
            if (!ParseNumber("step", option, argv[++i], isSteps ? steps : hz))
                return 2;
        } else if (ParseForm(argument, numeric)) {
        } else if (argument[0] == '-') {
            // Comes after the known options, so whatever else starts with a dash is refused, file
            // names included; such a file can be given as ./-name.
            return ArgumentError("step", "unknown option " + Quoted(argument) +
                                             "; step takes --steps N, --hz HZ, --hex and --numeric");
        } else if (!input) {
            input = argument;
        } else if (!output) {
            output = argument;
        } else {
            return WrongArguments("step", "one file too many: " + Quoted(argument));
        }
    }
    if (!input || !output)
        return WrongArguments("step", "it takes a document FILE and an OUT file");
    // Checked only after the loop because options and files may come in any order.
    if (steps < 0.0)
        return ArgumentError("step", "--steps N is missing: " + k_stepsOption.accepts());

    Sorvex sorvex(numeric);
    WorldPtr world;
    if (!ReadWhole(sorvex, input, world)) {
        printf("%s: not stepped\n", input);
        return 1;
    }
    // hz is at least 1 by now, so the division cannot fail; 60 gives a step of about 0.0166667
    // seconds.
    float timeStep = float(1.0 / hz);
    // With 0 steps the body never runs and the document is simply read and written again.
    for (long i = 0; i < long(steps); ++i) {
        // Bodies that do not collide can gather until Box2D's broad phase
        // cannot pair their fixtures any more (a crash): stop before that.
        if (worldjson::CountProxyPairs(*world, worldjson::kMaxProxyPairs) > worldjson::kMaxProxyPairs) {
            // The test comes before each step, so i is the number of steps already done; 0 means
            // the document itself held too many pairs.
            printf("%s: after %ld steps its fixtures overlap in more than %lld pairs, more than Box2D can pair "
                   "in one step; not stepped further\n",
                   input, i, static_cast<long long>(worldjson::kMaxProxyPairs));
            return 1;
        }
        // The same 8 velocity and 3 position iterations that the help text promises.
        compat::StepWorld(world.get(), timeStep, 8, 3);
    }
    return sorvex.saveToFile(world.get(), output) ? 0 : 1;
}

// The scene of that exact title, built; null after a line when there is none.
std::unique_ptr<Test> BuildScene(const char* title)
{
    const TestEntry* row = FindScene(title);
    if (!row) {
        printf("No scene is titled \"%s\"; worldjson scenes lists them\n", title);
        return nullptr;
    }
    // Each call makes a new scene, and the caller owns it together with its world.
    return std::unique_ptr<Test>(row->factory());
}

int ListScenes()
{
    for (int i = 0; i < SceneCount(); ++i)
        printf("%s\n", g_testEntries[i].name);
    return 0;
}

int ExportScene(const char* title, const char* output)
{
    std::unique_ptr<Test> scene = BuildScene(title);
    if (!scene)
        return 1;
    Sorvex sorvex(false);
    // The world belongs to the scene, so the scene has to live until the file is written. No frame
    // is run first; the document holds the world as the scene's construction left it.
    return sorvex.saveToFile(scene->m_world, output) ? 0 : 1;
}

int RunScene(int argc, char** argv)
{
    double steps = 0.0, hz = 60.0;
    if (argc < 4 || argc > 5)
        return WrongArguments("run-scene", "it takes a TITLE, STEPS and an optional HZ");
    // argv[4] is read only when it exists, because the argc test stands in front of it. Bad
    // numbers end the command before a scene is built.
    if (!ParseNumber("run-scene", k_stepsArgument, argv[3], steps) ||
        (argc == 5 && !ParseNumber("run-scene", k_hzArgument, argv[4], hz)))
        return 2;
    std::unique_ptr<Test> scene = BuildScene(argv[2]);
    if (!scene)
        return 1;
    headless::RunSceneSteps(scene.get(), float(hz), long(steps));
    // Taken once, after the last frame; the hash covers the final state and not the way there.
    headless::BodiesHash state = headless::HashBodies(*scene->m_world);
    printf("%s: %ld steps at %g Hz\n", argv[2], long(steps), hz);
    printf("  bodies    %d\n", state.bodies);
    // Padded to 16 digits, so hashes that start with zeros keep their length and can be compared
    // as text.
    printf("  hash      %016" PRIx64 "\n", state.hash);
    return 0;
}

int Replay(const char* path)
{
    session::Recording recording;
    std::string problem;
    if (!session::ReadRecording(path, session::Registry(), &recording, &problem)) {
        printf("%s\n", problem.c_str());
        return 1;
    }
    session::Timeline timeline(session::Registry());
    timeline.Load(recording);
    // One settings record serves the whole replay and is handed to each PlayNext call, as
    // RunSceneSteps does with its own.
    Settings view = headless::QuietSettings(60.0f);
    for (int frame = 0; frame < timeline.FrameCount(); ++frame) {
        // Stops at the first difference, because later frames build on this one and would differ
        // as a consequence.
        if (timeline.PlayNext(&view) != session::PlayResult::Same) {
            // Frames are counted from 0 here, so a difference in the very first one reads "frame
            // 0".
            printf("%s: frame %d of %d differs from the recording: its bodies hash %s where %s was recorded\n", path,
                   frame, timeline.FrameCount(),
                   session::HashText(session::HashBodies(*timeline.Scene()->m_world).hash).c_str(),
                   session::HashText(timeline.KeptHash(frame)).c_str());
            return 1;
        }
    }
    printf("%s: replayed\n", path);
    printf("  frames    %d\n", timeline.FrameCount());
    // Every frame matched if the loop ran to its end, so the recorded hash of the last frame is
    // also the hash of the replayed bodies.
    printf("  hash      %s\n", session::HashText(timeline.KeptHash(timeline.FrameCount() - 1)).c_str());
    return 0;
}

} // namespace

// Picks the command and passes on its exit status: 0 for success, 1 when a document, scene,
// recording or output file failed, 2 for bad arguments.
int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        // Help that was asked for goes to standard output with status 0; the usage lines for a
        // missing command go to standard error with status 2.
        fputs(kHelp, stdout);
        return 0;
    }
    // For commands with a fixed number of arguments the count is checked here, before argv is
    // read. Convert, StepWorld and RunScene get the whole argument list and check it themselves.
    if (command == "check")
        return argc == 3 ? Check(argv[2]) : WrongArguments("check", "it takes one FILE");
    if (command == "convert")
        return Convert(argc, argv);
    if (command == "step")
        return StepWorld(argc, argv);
    if (command == "scenes")
        return argc == 2 ? ListScenes() : WrongArguments("scenes", "it takes no argument");
    if (command == "export-scene")
        return argc == 4 ? ExportScene(argv[2], argv[3]) : WrongArguments("export-scene", "it takes a TITLE and an OUT file");
    if (command == "run-scene")
        return RunScene(argc, argv);
    if (command == "replay")
        return argc == 3 ? Replay(argv[2]) : WrongArguments("replay", "it takes a FILE");
    fprintf(stderr, "worldjson: unknown command %s; the commands are check, convert, step, scenes, export-scene, "
                    "run-scene, replay and --help\n",
            Quoted(command.c_str()).c_str());
    return 2;
}
