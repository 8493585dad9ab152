#include "physics/world.h"

#include "physics/compat.h"
#include "physics/world_record.h"

namespace compat {
namespace detail {

namespace {

std::unordered_map<const b2World*, WorldRecord>& Records()
{
    static std::unordered_map<const b2World*, WorldRecord> records;
    return records;
}

float InverseMass(const b2Body* body)
{
    return body->GetType() == b2_dynamicBody ? 1.0f / body->GetMass() : 0.0f;
}

float InverseInertia(const b2Body* body)
{
    float inertia = CentralInertia(body);
    return inertia > 0.0f ? 1.0f / inertia : 0.0f;
}

// A local anchor seen from the body's centre of mass, in world axes.
b2Vec2 FromCentre(const b2Body* body, const b2Vec2& localAnchor)
{
    return b2Mul(body->GetTransform().q, localAnchor - body->GetLocalCenter());
}

// 1 / (1/mA + sA^2/IA + 1/mB + sB^2/IB) for the lever arms sA and sB of the
// constraint direction about the centres of mass.
float MassAlong(const b2Body* a, const b2Body* b, float leverA, float leverB)
{
    float inverse = InverseMass(a) + InverseInertia(a) * leverA * leverA + InverseMass(b) +
                    InverseInertia(b) * leverB * leverB;
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

// Along the line between the anchors, as 2.3's distance joint spring.
float EffectiveMass(const b2DistanceJoint* joint)
{
    b2DistanceJoint* j = const_cast<b2DistanceJoint*>(joint);
    const b2Body* a = j->GetBodyA();
    const b2Body* b = j->GetBodyB();
    b2Vec2 rA = FromCentre(a, j->GetLocalAnchorA());
    b2Vec2 rB = FromCentre(b, j->GetLocalAnchorB());
    b2Vec2 u = b->GetWorldCenter() + rB - a->GetWorldCenter() - rA;
    float length = u.Length();
    u = length > b2_linearSlop ? (1.0f / length) * u : b2Vec2(0.0f, 0.0f);
    return MassAlong(a, b, b2Cross(rA, u), b2Cross(rB, u));
}

// Along the axis, as 2.3's wheel joint spring; body A's arm reaches from its
// centre to anchor B.
float EffectiveMass(const b2WheelJoint* joint)
{
    b2WheelJoint* j = const_cast<b2WheelJoint*>(joint);
    const b2Body* a = j->GetBodyA();
    const b2Body* b = j->GetBodyB();
    b2Vec2 rA = FromCentre(a, j->GetLocalAnchorA());
    b2Vec2 rB = FromCentre(b, j->GetLocalAnchorB());
    b2Vec2 d = b->GetWorldCenter() + rB - a->GetWorldCenter() - rA;
    b2Vec2 axis = b2Mul(a->GetTransform().q, j->GetLocalAxisA());
    return MassAlong(a, b, b2Cross(d + rA, axis), b2Cross(rB, axis));
}

// The spring a distance or wheel joint carries; false when it has none (a
// rigid, rope or inert distance joint, a wheel without suspension).
bool ReadSpring(b2Joint* joint, float& stiffness, float& damping)
{
    if (joint->GetType() == e_distanceJoint) {
        b2DistanceJoint* d = static_cast<b2DistanceJoint*>(joint);
        stiffness = d->GetStiffness();
        damping = d->GetDamping();
        return d->GetMinLength() < d->GetMaxLength() && stiffness > 0.0f;
    }
    b2WheelJoint* w = static_cast<b2WheelJoint*>(joint);
    stiffness = w->GetStiffness();
    damping = w->GetDamping();
    return stiffness > 0.0f;
}

// Any other stiffness or damping was set since the last step: a spring
// changed through the library, or a new joint in a destroyed one's memory.
bool Carries(const KeptSpring& kept, float stiffness, float damping)
{
    return kept.stiffness == stiffness && kept.damping == damping;
}

// Takes the joint's spring as the one it keeps: its frequency and ratio are
// those its stiffness and damping give for the bodies' masses now, as
// SetSpring made them.
bool Adopt(b2Joint* joint, float stiffness, float damping, KeptSpring& kept)
{
    float mass = LinearSpringMass(joint->GetBodyA(), joint->GetBodyB());
    if (!(mass > 0.0f))
        return false;
    kept = KeptSpring{stiffness, damping, mass, 1.0f, stiffness, damping, 0};
    return true;
}

void Tune(b2Joint* joint, KeptSpring& kept)
{
    float mass = joint->GetType() == e_distanceJoint ? EffectiveMass(static_cast<b2DistanceJoint*>(joint))
                                                     : EffectiveMass(static_cast<b2WheelJoint*>(joint));
    kept.scale = mass / kept.mass0;
    kept.stiffness = kept.stiffness0 * kept.scale;
    kept.damping = kept.damping0 * kept.scale;
    if (joint->GetType() == e_distanceJoint) {
        static_cast<b2DistanceJoint*>(joint)->SetStiffness(kept.stiffness);
        static_cast<b2DistanceJoint*>(joint)->SetDamping(kept.damping);
    } else {
        static_cast<b2WheelJoint*>(joint)->SetStiffness(kept.stiffness);
        static_cast<b2WheelJoint*>(joint)->SetDamping(kept.damping);
    }
}

// Tunes one spring joint, taking it into the record when it is new (or its
// spring was changed since the last step); false when it has no spring.
bool TuneSpringJoint(b2World* world, WorldRecord*& record, b2Joint* joint)
{
    float stiffness = 0.0f, damping = 0.0f;
    bool soft = ReadSpring(joint, stiffness, damping);
    if (!record) {
        if (!soft)
            return false;
        record = &RecordFor(world);
    }
    auto found = record->springs.find(joint);
    if (found != record->springs.end() && (!soft || !Carries(found->second, stiffness, damping))) {
        record->springs.erase(found);
        found = record->springs.end();
    }
    if (found == record->springs.end()) {
        KeptSpring kept;
        if (!soft || !Adopt(joint, stiffness, damping, kept))
            return false;
        found = record->springs.emplace(joint, kept).first;
    }
    Tune(joint, found->second);
    found->second.stamp = record->stamp;
    return true;
}

void MarkGear(WorldRecord& record, b2Joint* joint)
{
    b2GearJoint* gear = static_cast<b2GearJoint*>(joint);
    for (GearPair& pair : record.gearPairs)
        if (pair.gear == joint && pair.joint1 == gear->GetJoint1() && pair.joint2 == gear->GetJoint2())
            pair.stamp = record.stamp;
}

template <class Entries, class Stale>
void EraseStale(Entries& entries, Stale stale)
{
    for (auto it = entries.begin(); it != entries.end();)
        it = stale(*it) ? entries.erase(it) : std::next(it);
}

// While the world has gear pairs, its filter is ours, wrapping whichever
// filter it had (or was given since); without pairs it gets that one back.
void UpdateFilter(b2World* world, WorldRecord& record)
{
    b2ContactFilter* current = world->GetContactManager().m_contactFilter;
    if (record.gearPairs.empty()) {
        if (record.filter && current == record.filter.get())
            world->SetContactFilter(record.filter->inner);
        return;
    }
    if (!record.filter) {
        record.filter = std::make_unique<GearPairFilter>();
        record.filter->pairs = &record.gearPairs;
    }
    if (current != record.filter.get()) {
        record.filter->inner = current;
        world->SetContactFilter(record.filter.get());
    }
}

// Tunes the springs and drops what belongs to joints no longer in the world.
void PrepareStep(b2World* world)
{
    WorldRecord* record = FindRecord(world);
    if (record)
        ++record->stamp;
    size_t tuned = 0;
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext()) {
        b2JointType type = j->GetType();
        if (type == e_distanceJoint || type == e_wheelJoint)
            tuned += TuneSpringJoint(world, record, j) ? 1 : 0;
        else if (type == e_gearJoint && record)
            MarkGear(*record, j);
    }
    if (!record)
        return;
    unsigned stamp = record->stamp;
    if (tuned < record->springs.size())
        EraseStale(record->springs, [stamp](const auto& entry) { return entry.second.stamp != stamp; });
    EraseStale(record->gearPairs, [stamp](const GearPair& pair) { return pair.stamp != stamp; });
    UpdateFilter(world, *record);
}

} // namespace

bool GearPairFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const b2Body* a = fixtureA->GetBody();
    const b2Body* b = fixtureB->GetBody();
    for (const GearPair& pair : *pairs)
        if ((pair.bodyA == a && pair.bodyB == b) || (pair.bodyA == b && pair.bodyB == a))
            return false;
    return inner ? inner->ShouldCollide(fixtureA, fixtureB) : true;
}

WorldRecord* FindRecord(const b2World* world)
{
    auto found = Records().find(world);
    return found == Records().end() ? nullptr : &found->second;
}

WorldRecord& RecordFor(const b2World* world)
{
    return Records()[world];
}

const KeptSpring* FindKeptSpring(const b2Joint* joint)
{
    b2Joint* j = const_cast<b2Joint*>(joint);
    const WorldRecord* record = FindRecord(j->GetBodyA()->GetWorld());
    if (!record)
        return nullptr;
    auto found = record->springs.find(joint);
    if (found == record->springs.end())
        return nullptr;
    float stiffness = 0.0f, damping = 0.0f;
    if (!ReadSpring(j, stiffness, damping) || !Carries(found->second, stiffness, damping))
        return nullptr;
    return &found->second;
}

const GearPair* FindGearPair(const WorldRecord& record, const b2Joint* gear)
{
    for (const GearPair& pair : record.gearPairs)
        if (pair.gear == gear)
            return &pair;
    return nullptr;
}

} // namespace detail

void SetDebugDraw(b2World* world, b2Draw* draw)
{
    world->SetDebugDraw(draw);
    detail::RecordFor(world).draw = draw;
}

void StepWorld(b2World* world, float timeStep, int32 velocityIterations, int32 positionIterations)
{
    detail::PrepareStep(world);
    world->Step(timeStep, velocityIterations, positionIterations);
}

b2Joint* CreateGearJoint(b2World* world, const b2GearJointDef& def)
{
    b2Joint* gear = world->CreateJoint(&def);
    const b2Body* a = def.bodyA;
    const b2Body* b = def.bodyB;
    bool samePair = (a == gear->GetBodyA() && b == gear->GetBodyB()) || (a == gear->GetBodyB() && b == gear->GetBodyA());
    if (def.collideConnected || samePair)
        return gear;

    detail::WorldRecord& record = detail::RecordFor(world);
    record.gearPairs.push_back(detail::GearPair{gear, def.joint1, def.joint2, a, b, record.stamp});
    // Contacts the pair already has: the library flags those between the
    // definition's bodies for filtering at the next step.
    detail::UpdateFilter(world, record);
    return gear;
}

void DestroyWorld(b2World* world)
{
    delete world;
    detail::Records().erase(world);
}

} // namespace compat
