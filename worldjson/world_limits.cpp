// Limits of Box2D that a stepped world can run into.
#include "worldjson/world_limits.h"

#include <algorithm>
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

namespace {

// The grid cells a box covers, or false when its coordinates are beyond the
// grid (past 2^30 cells from the origin, or not finite).
bool CellRange(const b2AABB& box, double cellSize, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1)
{
    const double kLimit = double(int64_t(1) << 30);
    double cells[4] = {std::floor(box.lowerBound.x / cellSize), std::floor(box.lowerBound.y / cellSize),
                       std::floor(box.upperBound.x / cellSize), std::floor(box.upperBound.y / cellSize)};
    for (double cell : cells)
        if (!(std::fabs(cell) < kLimit))
            return false;
    x0 = int64_t(cells[0]);
    y0 = int64_t(cells[1]);
    x1 = int64_t(cells[2]);
    y1 = int64_t(cells[3]);
    return true;
}

} // namespace

bool MayPairMoreThan(const b2World& world, int64_t bound)
{
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    const int64_t n = broadPhase.GetProxyCount();
    if (n * (n - 1) / 2 <= bound)
        return false;
    ProxyList proxies;
    proxies.ids.reserve(size_t(n));
    b2AABB everything;
    everything.lowerBound.Set(-FLT_MAX, -FLT_MAX);
    everything.upperBound.Set(FLT_MAX, FLT_MAX);
    broadPhase.Query(&proxies, everything);

    // Cells the size of the median box: most boxes cover one to four.
    std::vector<float> extents;
    extents.reserve(proxies.ids.size());
    for (int32 id : proxies.ids) {
        const b2AABB& box = broadPhase.GetFatAABB(id);
        extents.push_back(std::max(box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y));
    }
    if (extents.empty())
        return false;
    std::nth_element(extents.begin(), extents.begin() + ptrdiff_t(extents.size() / 2), extents.end());
    const double cellSize = extents[extents.size() / 2];
    if (!(cellSize > 0.0) || !std::isfinite(cellSize))
        return true;

    // Each cell a box covers, as one key; a box covering more than a few
    // cells pairs at most with every other box.
    const int64_t kMaxCellsOfABox = 16;
    std::vector<uint64_t> keys;
    keys.reserve(proxies.ids.size() * 4);
    int64_t pairs = 0;
    for (int32 id : proxies.ids) {
        int64_t x0, y0, x1, y1;
        if (!CellRange(broadPhase.GetFatAABB(id), cellSize, x0, y0, x1, y1))
            return true;
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsOfABox) {
            pairs += n - 1;
            if (pairs > bound)
                return true;
            continue;
        }
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                keys.push_back(uint64_t(uint32_t(int32_t(x))) << 32 | uint32_t(int32_t(y)));
    }
    std::sort(keys.begin(), keys.end());
    for (size_t run = 0; run < keys.size();) {
        size_t end = run + 1;
        while (end < keys.size() && keys[end] == keys[run])
            ++end;
        int64_t k = int64_t(end - run);
        pairs += k * (k - 1) / 2;
        if (pairs > bound)
            return true;
        run = end;
    }
    return false;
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
