// Limits of Box2D that a stepped world can run into.
#include "worldjson/world_limits.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace worldjson {

namespace {

struct ProxyList
{
    std::vector<int32> ids;
    bool QueryCallback(int32 proxyId)
    {
        ids.push_back(proxyId);
        return true;
    }
};

// Counts the proxies above `self` that overlap its box, so that each pair
// is counted once; stops the query once the total passes the limit.
struct PairCounter
{
    int32 self;
    int64_t count;
    int64_t stopAbove;
    bool QueryCallback(int32 proxyId)
    {
        if (proxyId > self)
            ++count;
        return count <= stopAbove;
    }
};

} // namespace

int64_t CountProxyPairs(const b2World& world, int64_t stopAbove)
{
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    ProxyList proxies;
    proxies.ids.reserve(size_t(broadPhase.GetProxyCount()));
    b2AABB everything;
    everything.lowerBound.Set(-FLT_MAX, -FLT_MAX);
    everything.upperBound.Set(FLT_MAX, FLT_MAX);
    broadPhase.Query(&proxies, everything);

    PairCounter counter{0, 0, stopAbove};
    for (int32 id : proxies.ids) {
        counter.self = id;
        broadPhase.Query(&counter, broadPhase.GetFatAABB(id));
        if (counter.count > stopAbove)
            break;
    }
    return counter.count;
}

bool IsFinite(const b2World& world)
{
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        if (!body->GetPosition().IsValid() || !std::isfinite(body->GetAngle()) ||
            !body->GetLinearVelocity().IsValid() || !std::isfinite(body->GetAngularVelocity()))
            return false;
    for (const b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
        if (!joint->GetAnchorA().IsValid() || !joint->GetAnchorB().IsValid())
            return false;
        if (joint->GetType() == e_pulleyJoint) {
            auto pulley = static_cast<const b2PulleyJoint*>(joint);
            if (!std::isfinite(pulley->GetCurrentLengthA()) || !std::isfinite(pulley->GetCurrentLengthB()))
                return false;
        }
        if (joint->GetType() == e_mouseJoint && !static_cast<const b2MouseJoint*>(joint)->GetTarget().IsValid())
            return false;
    }
    return true;
}

} // namespace worldjson
