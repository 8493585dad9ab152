// Both ways of reading a text, compared.
#include "fuzz/read_both_ways.h"

#include "physics/two_sided.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace worldjson_fuzz {

namespace {

// What f printed to standard output.
template <class F>
std::string Printed(F f)
{
    // Each lambda type passed in instantiates its own copy of this function, so each has its own
    // file, kept open and reused from call to call.
    static FILE* sink = tmpfile();
    // Text already waiting in stdout's buffer belongs to the real output; unflushed, it would end
    // up in the capture.
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    // The duplicated descriptor shares the file's offset, so emptying the file is not enough:
    // without the rewind, new output would start where the last capture ended, after a run of zero
    // bytes. A failed redirection aborts, since there would be nothing valid to compare.
    if (sink == nullptr || saved < 0 || ftruncate(fileno(sink), 0) != 0 || lseek(fileno(sink), 0, SEEK_SET) != 0 ||
        dup2(fileno(sink), STDOUT_FILENO) < 0)
        abort();
    f();
    // Must come before stdout is restored, or the buffered end of f's output would escape the
    // capture.
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    // Reads at explicit offsets, so the file position does not matter; the loop ends at the end of
    // the file or on an error.
    for (off_t at = 0; (got = pread(fileno(sink), buffer, sizeof buffer, at)) > 0; at += got)
        text.append(buffer, size_t(got));
    return text;
}

std::string Differ(const char* what, const std::string& a, const std::string& b)
{
    return std::string("the two ways of reading differ in ") + what + ":\n--- text read\n" + a +
           "\n--- JsonCpp tree read\n" + b + "\n";
}

uint32_t Bits(float f)
{
    uint32_t bits;
    // Copying the bits tells apart values that compare equal: 0.0f gives 0, while -0.0f gives
    // 2147483648. It also lets two NaNs with the same bits count as equal, which a float
    // comparison would not.
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The state Box2D holds for a world, bit for bit, in list order: what the
// document does not show as well as what it does (negative zeros, twins).
std::string State(b2World* world)
{
    std::string state;
    // The trailing space keeps neighbouring numbers from running together; the flags below need
    // none, being one digit each.
    auto add = [&](float f) { state += std::to_string(Bits(f)) + " "; };
    auto addVec = [&](const b2Vec2& v) {
        add(v.x);
        add(v.y);
    };
    addVec(world->GetGravity());
    state += std::to_string(world->GetAllowSleeping()) + std::to_string(world->GetAutoClearForces()) +
             std::to_string(world->GetWarmStarting()) + std::to_string(world->GetContinuousPhysics()) +
             std::to_string(world->GetSubStepping()) + "\n";
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        state += "body " + std::to_string(body->GetType()) + std::to_string(body->IsAwake()) +
                 std::to_string(body->IsBullet()) + std::to_string(body->IsSleepingAllowed()) +
                 std::to_string(body->IsFixedRotation()) + std::to_string(compat::IsActive(body)) + " ";
        addVec(body->GetPosition());
        add(body->GetAngle());
        addVec(body->GetLinearVelocity());
        add(body->GetAngularVelocity());
        add(body->GetLinearDamping());
        add(body->GetAngularDamping());
        add(body->GetGravityScale());
        add(body->GetMass());
        add(body->GetInertia());
        addVec(body->GetLocalCenter());
        state += "\n";
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            state += " fixture " + std::to_string(f->GetType()) + std::to_string(f->IsSensor()) +
                     std::to_string(compat::IsTwin(f)) + " " + std::to_string(f->GetFilterData().categoryBits) + " " +
                     std::to_string(f->GetFilterData().maskBits) + " " + std::to_string(f->GetFilterData().groupIndex) +
                     " ";
            add(f->GetDensity());
            add(f->GetFriction());
            add(f->GetRestitution());
            add(f->GetShape()->m_radius);
            // Bounds at the identity transform describe the geometry of any shape type through one
            // call; a chain has one child per edge, other shapes have one.
            for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)), c);
                addVec(box.lowerBound);
                addVec(box.upperBound);
            }
            state += "\n";
        }
    }
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
        state += "joint " + std::to_string(joint->GetType()) + std::to_string(joint->GetCollideConnected()) + " ";
        // Anchors come back in world coordinates, so they depend on the bodies' transforms as well
        // as on the joint.
        addVec(joint->GetAnchorA());
        addVec(joint->GetAnchorB());
        state += "\n";
    }
    return state;
}

// The outcome of one read: what it printed and what it made.
struct Outcome
{
    bool built = false;
    std::string printed;
    std::string problems;
    std::string placesTaken; // which bodies and joints were built, in order
    std::string document;   // the world written again, names included
    std::string state;
};

// Needs the reader that read this world, and the world still alive. The result holds only text and
// a flag, so the world can be deleted afterwards.
Outcome Describe(Sorvex& reader, b2World* world, const std::string& printed)
{
    Outcome outcome;
    outcome.built = world != nullptr;
    outcome.printed = printed;
    for (const std::string& problem : reader.getReadProblems())
        outcome.problems += problem + "\n";
    // A failed read keeps its output and problems; the parts that need a world stay empty and so
    // match those of another failed read.
    if (world == nullptr)
        return outcome;
    // A null entry marks an object that was not built: three bodies with the second refused, then
    // one joint, give "b-bj".
    for (b2Body* body : reader.readBodies())
        outcome.placesTaken += body ? "b" : "-";
    for (b2Joint* joint : reader.readJoints())
        outcome.placesTaken += joint ? "j" : "-";
    outcome.document = reader.writeToString(world);
    outcome.state = State(world);
    return outcome;
}

// Empty when the two outcomes agree, otherwise what differs.
std::string Differs(const Outcome& a, const Outcome& b)
{
    // Checked first, because the printed text is what explains a missing world.
    if (a.built != b.built)
        return Differ("whether a world came out", a.printed, b.printed);
    static const struct
    {
        const char* what;
        std::string Outcome::*part;
    } k_parts[] = {{"what they printed", &Outcome::printed},
                   {"the problems listed", &Outcome::problems},
                   {"the objects built", &Outcome::placesTaken},
                   {"the world written again", &Outcome::document},
                   {"Box2D's state", &Outcome::state}};
    // Only the first difference in table order is returned, so what was printed comes before
    // differences in the built world.
    for (const auto& part : k_parts)
        if (a.*part.part != b.*part.part)
            return Differ(part.what, a.*part.part, b.*part.part);
    return std::string();
}

} // namespace

std::string ReadBothWays(const std::string& text, Sorvex& reader, b2World*& world)
{
    world = nullptr;
    std::string printed = Printed([&] { world = reader.readFromString(text); });
    Outcome fromText = Describe(reader, world, printed);

    // A text moved in is parsed where it lies, comments blanked in place;
    // the caller's text kept is parsed from a compact copy.
    Sorvex movedReader(true);
    b2World* movedWorld = nullptr;
    // The temporary copy is what gets moved in; the text itself is still needed for the tree parse
    // below.
    printed = Printed([&] { movedWorld = movedReader.readFromString(std::string(text)); });
    Outcome fromMoved = Describe(movedReader, movedWorld, printed);
    delete movedWorld;
    std::string movedDiffers = Differs(fromText, fromMoved);
    // The caller already owns the world of the first read, on this early return too.
    if (!movedDiffers.empty())
        return "the text kept and the text moved in: " + movedDiffers;

    Sorvex treeReader(true);
    b2World* treeWorld = nullptr;
    Json::Value root;
    Json::Reader parser;
    std::string errors;
    bool parsed = false;
    // JsonCpp reports some failures, such as nesting that is too deep, by throwing instead of
    // returning false; both end up in errors.
    try {
        parsed = parser.parse(text.data(), text.data() + text.size(), root, true);
        if (!parsed)
            errors = parser.getFormattedErrorMessages();
    } catch (const std::exception& error) {
        errors = std::string("* ") + error.what() + "\n";
    }
    Outcome fromTree;
    if (parsed) {
        printed = Printed([&] { treeWorld = treeReader.j2b2World(root); });
        fromTree = Describe(treeReader, treeWorld, printed);
    } else {
        // With no tree to read, the expected output is put together by hand, and the text read
        // must have printed exactly this. The problems stay empty, so a text that does not parse
        // must list none.
        fromTree.printed = "Failed to parse string\n" + errors;
    }
    bool treeBuilt = treeWorld != nullptr;
    delete treeWorld;

    fromTree.built = treeBuilt;
    // The first outcome has now been compared with both others, so an empty result means all three
    // reads agree.
    return Differs(fromText, fromTree);
}

} // namespace worldjson_fuzz
