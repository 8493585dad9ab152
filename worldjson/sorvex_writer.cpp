// Writing: a world to a JSON document, plus the name maps.
#include "worldjson/sorvex.h"

#include "physics/two_sided.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Sorvex::Sorvex(bool numericFloats)
    : m_numericFloats(numericFloats)
{
}

// ---------------------------------------------------------------------------
// Output

std::string Sorvex::writeToString(b2World* world)
{
    if (world == nullptr)
        return std::string();
    Json::StyledWriter writer;
    return writer.write(b2j(world));
}

namespace {

// Writes all of text to fd; false on any error (errno tells which).
bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

// Creates a new file next to target for the text that will replace it.
int CreateTemporaryBeside(const std::string& target, std::string& path)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

void Sorvex::writeToFile(b2World* world, const char* filename)
{
    saveToFile(world, filename);
}

bool Sorvex::saveToFile(b2World* world, const char* filename)
{
    if (world == nullptr || filename == nullptr)
        return false;

    std::string temporary;
    int fd = CreateTemporaryBeside(filename, temporary);
    if (fd < 0) {
        printf("Could not open file %s for writing\n", filename);
        return false;
    }
    // A replaced file keeps its permissions.
    struct stat old;
    if (::stat(filename, &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);

    std::ostringstream text;
    Json::StyledStreamWriter writer("   ");
    writer.write(text, b2j(world));

    bool written = WriteAll(fd, text.str()) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), filename) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        printf("Could not write file %s (%s); it was left as it was\n", filename, strerror(error));
    }
    return written;
}

// ---------------------------------------------------------------------------
// Encodings

std::string Sorvex::floatToHex(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    char text[9];
    snprintf(text, sizeof text, "%08X", unsigned(bits));
    return text;
}

void Sorvex::floatToJson(const char* name, float f, Json::Value& value)
{
    if (f == 0.0f)
        value[name] = 0;
    else if (f == 1.0f)
        value[name] = 1;
    else if (m_numericFloats)
        value[name] = double(f);
    else
        value[name] = floatToHex(f);
}

void Sorvex::vecToJson(const char* name, b2Vec2 v, Json::Value& value, int index)
{
    if (index < 0) {
        if (v.x == 0.0f && v.y == 0.0f) {
            value[name] = 0;
        } else {
            Json::Value& vec = value[name];
            floatToJson("x", v.x, vec);
            floatToJson("y", v.y, vec);
        }
        return;
    }

    Json::Value& vec = value[name];
    Json::ArrayIndex i = Json::ArrayIndex(index);
    if (m_numericFloats) {
        vec["x"][i] = double(v.x);
        vec["y"][i] = double(v.y);
    } else {
        vec["x"][i] = v.x == 0.0f ? Json::Value(0) : Json::Value(floatToHex(v.x));
        vec["y"][i] = v.y == 0.0f ? Json::Value(0) : Json::Value(floatToHex(v.y));
    }
}

// ---------------------------------------------------------------------------
// World, bodies, fixtures

Json::Value Sorvex::b2j(b2World* world)
{
    m_bodyIndexMap.clear();
    m_jointIndexMap.clear();

    Json::Value root;
    vecToJson("gravity", world->GetGravity(), root);
    root["allowSleep"] = world->GetAllowSleeping();
    root["autoClearForces"] = world->GetAutoClearForces();
    root["warmStarting"] = world->GetWarmStarting();
    root["continuousPhysics"] = world->GetContinuousPhysics();
    root["subStepping"] = world->GetSubStepping();

    int i = 0;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        m_bodyIndexMap[body] = i;
        root["body"][Json::ArrayIndex(i)] = b2j(body);
        ++i;
    }

    // Gear joints last, so the joints they couple already have indices.
    int c = 0;
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() == e_gearJoint)
            continue;
        root["joint"][Json::ArrayIndex(c)] = b2j(joint);
        m_jointIndexMap[joint] = c;
        ++c;
    }
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() != e_gearJoint)
            continue;
        root["joint"][Json::ArrayIndex(c)] = b2j(joint);
        m_jointIndexMap[joint] = c;
        ++c;
    }
    return root;
}

Json::Value Sorvex::b2j(b2Body* body)
{
    Json::Value value;
    std::string name = getBodyName(body);
    if (!name.empty())
        value["name"] = name;

    static const char* const kTypeComments[] = {"//static", "//kinematic", "//dynamic"};
    int type = int(body->GetType());
    value["type"] = type;
    if (type >= 0 && type <= 2)
        value["type"].setComment(std::string(kTypeComments[type]), Json::commentAfterOnSameLine);

    vecToJson("position", body->GetPosition(), value);
    floatToJson("angle", body->GetAngle(), value);
    vecToJson("linearVelocity", body->GetLinearVelocity(), value);
    floatToJson("angularVelocity", body->GetAngularVelocity(), value);
    if (body->GetLinearDamping() != 0.0f)
        floatToJson("linearDamping", body->GetLinearDamping(), value);
    if (body->GetAngularDamping() != 0.0f)
        floatToJson("angularDamping", body->GetAngularDamping(), value);
    if (body->GetGravityScale() != 1.0f)
        floatToJson("gravityScale", body->GetGravityScale(), value);
    if (body->IsBullet())
        value["bullet"] = true;
    if (!body->IsSleepingAllowed())
        value["allowSleep"] = false;
    if (body->IsAwake())
        value["awake"] = true;
    if (!compat::IsActive(body))
        value["active"] = false;
    if (body->IsFixedRotation())
        value["fixedRotation"] = true;

    if (body->GetMass() != 0.0f)
        floatToJson("massData-mass", body->GetMass(), value);
    b2Vec2 center = body->GetLocalCenter();
    if (center.x != 0.0f || center.y != 0.0f)
        vecToJson("massData-center", center, value);
    // The inertia is written about the body origin. A body that does not
    // rotate (no inertia about its centre of mass) writes none: m |c|^2
    // alone would read back as a body with zero central inertia, which Box2D
    // rejects.
    float inertia = body->GetInertia();
    if (inertia != 0.0f && inertia - body->GetMass() * b2Dot(center, center) != 0.0f)
        floatToJson("massData-I", inertia, value);

    // Hidden twins (see physics/two_sided.h) are not part of the document;
    // a twin sits just before its original and carries its ghost flags.
    Json::ArrayIndex i = 0;
    const b2Fixture* previous = nullptr;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (!compat::IsTwin(fixture)) {
            compat::GhostFlags ghosts;
            bool twoSided = compat::IsTwinOf(previous, fixture);
            if (twoSided)
                ghosts = compat::TwinGhostFlags(previous);
            value["fixture"][i++] = fixtureJson(fixture, twoSided ? &ghosts : nullptr);
        }
        previous = fixture;
    }
    return value;
}

Json::Value Sorvex::b2j(b2Fixture* fixture)
{
    compat::GhostFlags ghosts;
    bool twoSided = compat::GetGhostFlags(fixture, &ghosts);
    return fixtureJson(fixture, twoSided ? &ghosts : nullptr);
}

Json::Value Sorvex::fixtureJson(b2Fixture* fixture, const compat::GhostFlags* ghosts)
{
    Json::Value value;
    std::string name = getFixtureName(fixture);
    if (!name.empty())
        value["name"] = name;

    if (fixture->GetRestitution() != 0.0f)
        floatToJson("restitution", fixture->GetRestitution(), value);
    if (fixture->GetFriction() != 0.0f)
        floatToJson("friction", fixture->GetFriction(), value);
    if (fixture->GetDensity() != 0.0f)
        floatToJson("density", fixture->GetDensity(), value);
    if (fixture->IsSensor())
        value["sensor"] = true;

    const b2Filter& filter = fixture->GetFilterData();
    if (filter.categoryBits != 0x0001)
        value["filter-categoryBits"] = int(filter.categoryBits);
    if (filter.maskBits != 0xFFFF)
        value["filter-maskBits"] = int(filter.maskBits);
    if (filter.groupIndex != 0)
        value["filter-groupIndex"] = int(filter.groupIndex);

    writeShape(fixture, ghosts, value);
    return value;
}

// Sets the fixture's shape member. ghosts are the 2.3 ghost flags when they
// are known (a two-sided chain or edge made by the reader); otherwise they
// are inferred from the 2.4.1 shape.
void Sorvex::writeShape(const b2Fixture* fixture, const compat::GhostFlags* ghosts, Json::Value& value)
{
    const b2Shape* shape = fixture->GetShape();
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
        Json::Value& member = value["circle"];
        floatToJson("radius", circle->m_radius, member);
        vecToJson("center", circle->m_p, member);
        break;
    }
    case b2Shape::e_edge: {
        const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(shape);
        bool hasVertex0 = ghosts ? ghosts->hasPrevious : edge->m_oneSided;
        bool hasVertex3 = ghosts ? ghosts->hasNext : edge->m_oneSided;
        Json::Value member;
        vecToJson("vertex1", edge->m_vertex1, member);
        vecToJson("vertex2", edge->m_vertex2, member);
        if (hasVertex0) {
            member["hasVertex0"] = true;
            vecToJson("vertex0", edge->m_vertex0, member);
        }
        if (hasVertex3) {
            member["hasVertex3"] = true;
            vecToJson("vertex3", edge->m_vertex3, member);
        }
        value["edge"] = std::move(member);
        break;
    }
    case b2Shape::e_chain: {
        const b2ChainShape* chain = static_cast<const b2ChainShape*>(shape);
        Json::Value member;
        for (int32 i = 0; i < chain->m_count; ++i)
            vecToJson("vertices", chain->m_vertices[i], member, i);
        bool hasPrevious, hasNext;
        if (ghosts) {
            hasPrevious = ghosts->hasPrevious;
            hasNext = ghosts->hasNext;
        } else {
            // A chain made directly through Box2D 2.4.1 always has ghosts; a
            // straight extrapolation is what a 2.3 chain without one did.
            hasPrevious = !(chain->m_prevVertex == compat::ExtrapolatedPrevVertex(chain->m_vertices, chain->m_count));
            hasNext = !(chain->m_nextVertex == compat::ExtrapolatedNextVertex(chain->m_vertices, chain->m_count));
        }
        if (hasPrevious) {
            member["hasPrevVertex"] = true;
            vecToJson("prevVertex", chain->m_prevVertex, member);
        }
        if (hasNext) {
            member["hasNextVertex"] = true;
            vecToJson("nextVertex", chain->m_nextVertex, member);
        }
        value["chain"] = std::move(member);
        break;
    }
    case b2Shape::e_polygon: {
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
        Json::Value member;
        for (int32 i = 0; i < polygon->m_count; ++i)
            vecToJson("vertices", polygon->m_vertices[i], member, i);
        value["polygon"] = std::move(member);
        break;
    }
    default:
        printf("Unknown shape type : %d\n", int(shape->GetType()));
        break;
    }
}

// ---------------------------------------------------------------------------
// Joints

bool Sorvex::recordedSpring(b2Joint* joint, float stiffness, float damping, SpringRecord& spring)
{
    auto found = m_jointSprings.find(joint);
    if (found == m_jointSprings.end())
        return false;
    // Trust the record only while it still yields the joint's spring.
    float k = 0.0f, d = 0.0f;
    b2LinearStiffness(k, d, found->second.frequencyHz, found->second.dampingRatio, joint->GetBodyA(),
                      joint->GetBodyB());
    if (k != stiffness || d != damping)
        return false;
    spring = found->second;
    return true;
}

void Sorvex::springToJson(b2Joint* joint, float stiffness, float damping, const char* frequencyKey,
                          const char* dampingKey, Json::Value& value)
{
    SpringRecord spring;
    if (!recordedSpring(joint, stiffness, damping, spring))
        compat::LinearSpringToHz(stiffness, damping, joint->GetBodyA(), joint->GetBodyB(), spring.frequencyHz,
                                 spring.dampingRatio);
    floatToJson(frequencyKey, spring.frequencyHz, value);
    floatToJson(dampingKey, spring.dampingRatio, value);
}

namespace {

// A distance joint read as a 2.3 distance joint: rigid (minimum equal to
// maximum) for frequency 0, free between the library's limits otherwise.
bool MatchesDistanceForm(const b2DistanceJoint* joint, float frequencyHz)
{
    if (frequencyHz > 0.0f)
        return joint->GetMaxLength() == FLT_MAX;
    return joint->GetMinLength() == joint->GetMaxLength();
}

} // namespace

Json::Value Sorvex::b2j(b2Joint* joint)
{
    Json::Value value;
    value["bodyA"] = lookupBodyIndex(joint->GetBodyA());
    value["bodyB"] = lookupBodyIndex(joint->GetBodyB());
    if (joint->GetCollideConnected())
        value["collideConnected"] = true;
    std::string name = getJointName(joint);
    if (!name.empty())
        value["name"] = name;

    // Local anchors, axes and reference angles are written as the joint
    // stores them (equal to the anchors recomputed from the bodies, without
    // the rounding of a round trip through world coordinates).
    switch (joint->GetType()) {
    case e_revoluteJoint: {
        b2RevoluteJoint* j = static_cast<b2RevoluteJoint*>(joint);
        value["type"] = "revolute";
        vecToJson("anchorA", j->GetLocalAnchorA(), value);
        vecToJson("anchorB", j->GetLocalAnchorB(), value);
        floatToJson("refAngle", j->GetReferenceAngle(), value);
        floatToJson("jointSpeed", j->GetJointSpeed(), value);
        value["enableLimit"] = j->IsLimitEnabled();
        floatToJson("lowerLimit", j->GetLowerLimit(), value);
        floatToJson("upperLimit", j->GetUpperLimit(), value);
        value["enableMotor"] = j->IsMotorEnabled();
        floatToJson("motorSpeed", j->GetMotorSpeed(), value);
        floatToJson("maxMotorTorque", j->GetMaxMotorTorque(), value);
        break;
    }
    case e_prismaticJoint: {
        b2PrismaticJoint* j = static_cast<b2PrismaticJoint*>(joint);
        value["type"] = "prismatic";
        vecToJson("anchorA", j->GetLocalAnchorA(), value);
        vecToJson("anchorB", j->GetLocalAnchorB(), value);
        vecToJson("localAxisA", j->GetLocalAxisA(), value);
        floatToJson("refAngle", j->GetReferenceAngle(), value);
        value["enableLimit"] = j->IsLimitEnabled();
        floatToJson("lowerLimit", j->GetLowerLimit(), value);
        floatToJson("upperLimit", j->GetUpperLimit(), value);
        value["enableMotor"] = j->IsMotorEnabled();
        floatToJson("maxMotorForce", j->GetMaxMotorForce(), value);
        floatToJson("motorSpeed", j->GetMotorSpeed(), value);
        break;
    }
    case e_distanceJoint: {
        b2DistanceJoint* j = static_cast<b2DistanceJoint*>(joint);
        SpringRecord spring;
        bool recorded = recordedSpring(joint, j->GetStiffness(), j->GetDamping(), spring) &&
                        MatchesDistanceForm(j, spring.frequencyHz);
        vecToJson("anchorA", j->GetLocalAnchorA(), value);
        vecToJson("anchorB", j->GetLocalAnchorB(), value);
        if (!recorded && compat::IsRope(joint)) {
            value["type"] = "rope";
            floatToJson("maxLength", j->GetMaxLength(), value);
            break;
        }
        value["type"] = "distance";
        floatToJson("length", j->GetLength(), value);
        if (recorded) {
            floatToJson("frequency", spring.frequencyHz, value);
            floatToJson("dampingRatio", spring.dampingRatio, value);
        } else {
            springToJson(joint, j->GetStiffness(), j->GetDamping(), "frequency", "dampingRatio", value);
        }
        break;
    }
    case e_pulleyJoint: {
        b2PulleyJoint* j = static_cast<b2PulleyJoint*>(joint);
        value["type"] = "pulley";
        vecToJson("groundAnchorA", j->GetGroundAnchorA(), value);
        vecToJson("groundAnchorB", j->GetGroundAnchorB(), value);
        vecToJson("anchorA", j->GetBodyA()->GetLocalPoint(j->GetAnchorA()), value);
        vecToJson("anchorB", j->GetBodyB()->GetLocalPoint(j->GetAnchorB()), value);
        floatToJson("lengthA", (j->GetGroundAnchorA() - j->GetAnchorA()).Length(), value);
        floatToJson("lengthB", (j->GetGroundAnchorB() - j->GetAnchorB()).Length(), value);
        floatToJson("ratio", j->GetRatio(), value);
        break;
    }
    case e_mouseJoint: {
        b2MouseJoint* j = static_cast<b2MouseJoint*>(joint);
        value["type"] = "mouse";
        vecToJson("target", j->GetTarget(), value);
        vecToJson("anchorB", j->GetAnchorB(), value);
        floatToJson("maxForce", j->GetMaxForce(), value);
        springToJson(joint, j->GetStiffness(), j->GetDamping(), "frequency", "dampingRatio", value);
        break;
    }
    case e_gearJoint: {
        b2GearJoint* j = static_cast<b2GearJoint*>(joint);
        value["type"] = "gear";
        value["joint1"] = lookupJointIndex(j->GetJoint1());
        value["joint2"] = lookupJointIndex(j->GetJoint2());
        value["ratio"] = double(j->GetRatio());
        break;
    }
    case e_wheelJoint: {
        b2WheelJoint* j = static_cast<b2WheelJoint*>(joint);
        value["type"] = "wheel";
        vecToJson("anchorA", j->GetLocalAnchorA(), value);
        vecToJson("anchorB", j->GetLocalAnchorB(), value);
        vecToJson("localAxisA", j->GetLocalAxisA(), value);
        value["enableMotor"] = j->IsMotorEnabled();
        floatToJson("motorSpeed", j->GetMotorSpeed(), value);
        floatToJson("maxMotorTorque", j->GetMaxMotorTorque(), value);
        springToJson(joint, j->GetStiffness(), j->GetDamping(), "springFrequency", "springDampingRatio", value);
        break;
    }
    case e_weldJoint: {
        b2WeldJoint* j = static_cast<b2WeldJoint*>(joint);
        value["type"] = "weld";
        vecToJson("anchorA", j->GetLocalAnchorA(), value);
        vecToJson("anchorB", j->GetLocalAnchorB(), value);
        floatToJson("refAngle", j->GetReferenceAngle(), value);
        break;
    }
    case e_frictionJoint: {
        b2FrictionJoint* j = static_cast<b2FrictionJoint*>(joint);
        value["type"] = "friction";
        vecToJson("anchorA", j->GetLocalAnchorA(), value);
        vecToJson("anchorB", j->GetLocalAnchorB(), value);
        floatToJson("maxForce", j->GetMaxForce(), value);
        floatToJson("maxTorque", j->GetMaxTorque(), value);
        break;
    }
    default:
        printf("Unknown joint type not stored in snapshot : %d\n", int(joint->GetType()));
        break;
    }
    return value;
}

// ---------------------------------------------------------------------------
// Names and indices

void Sorvex::setBodyName(b2Body* body, const char* name) { m_bodyNames[body] = name ? name : ""; }
void Sorvex::setFixtureName(b2Fixture* fixture, const char* name) { m_fixtureNames[fixture] = name ? name : ""; }
void Sorvex::setJointName(b2Joint* joint, const char* name) { m_jointNames[joint] = name ? name : ""; }

namespace {

template <class Key>
std::string NameOf(const std::map<Key*, std::string>& names, Key* object)
{
    auto found = names.find(object);
    return found == names.end() ? std::string() : found->second;
}

template <class Key>
int IndexOf(const std::map<Key*, int>& indices, Key* object)
{
    auto found = indices.find(object);
    return found == indices.end() ? 0 : found->second;
}

} // namespace

std::string Sorvex::getBodyName(b2Body* body) { return NameOf(m_bodyNames, body); }
std::string Sorvex::getFixtureName(b2Fixture* fixture) { return NameOf(m_fixtureNames, fixture); }
std::string Sorvex::getJointName(b2Joint* joint) { return NameOf(m_jointNames, joint); }
int Sorvex::lookupBodyIndex(b2Body* body) { return IndexOf(m_bodyIndexMap, body); }
int Sorvex::lookupJointIndex(b2Joint* joint) { return IndexOf(m_jointIndexMap, joint); }
