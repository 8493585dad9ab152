// compat::DrawDebugData: the world's debug drawing as 2.3 did it.
#include "physics/two_sided.h"
#include "physics/world.h"
#include "physics/world_record.h"

namespace compat {

namespace {

// b2Fixture keeps its broad-phase proxies to itself; the bounding boxes the
// world draws are the proxies' fat boxes in the broad phase.
struct FixtureProxies : public b2Fixture
{
    // Forming the member pointer through the derived struct gets past the protected access, and
    // its type is still a member of b2Fixture. It therefore applies to a plain fixture with no
    // cast, and no FixtureProxies object needs to exist.
    static const b2FixtureProxy* Of(const b2Fixture* fixture) { return fixture->*(&FixtureProxies::m_proxies); }
    static int32 CountOf(const b2Fixture* fixture) { return fixture->*(&FixtureProxies::m_proxyCount); }
};

// The colour of a body's shapes, by its state.
b2Color ShapeColour(const b2Body* body)
{
    // The order of the tests decides the colour: a disabled static body takes the disabled colour,
    // not the static one, and a sleeping kinematic body keeps its kinematic colour. Only enabled
    // dynamic bodies reach the awake test.
    if (!body->IsEnabled())
        return b2Color(0.5f, 0.5f, 0.3f);
    if (body->GetType() == b2_staticBody)
        return b2Color(0.5f, 0.9f, 0.5f);
    if (body->GetType() == b2_kinematicBody)
        return b2Color(0.5f, 0.5f, 0.9f);
    if (!body->IsAwake())
        return b2Color(0.6f, 0.6f, 0.6f);
    return b2Color(0.9f, 0.7f, 0.7f);
}

void DrawShape(b2Draw* draw, const b2Fixture* fixture, const b2Transform& xf, const b2Color& colour)
{
    switch (fixture->GetType()) {
    case b2Shape::e_circle: {
        const b2CircleShape* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
        // The axis is the body's local x direction, rotated but not translated, so the drawn
        // radius line turns with the body.
        draw->DrawSolidCircle(b2Mul(xf, circle->m_p), circle->m_radius, b2Mul(xf.q, b2Vec2(1.0f, 0.0f)), colour);
        break;
    }
    case b2Shape::e_edge: {
        // Its segment only, one-sided or not.
        const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
        draw->DrawSegment(b2Mul(xf, edge->m_vertex1), b2Mul(xf, edge->m_vertex2), colour);
        break;
    }
    case b2Shape::e_chain: {
        const b2ChainShape* chain = static_cast<const b2ChainShape*>(fixture->GetShape());
        b2Vec2 v1 = b2Mul(xf, chain->m_vertices[0]);
        // n stored vertices give n - 1 segments. A loop stores its first vertex again at the end,
        // so a loop made from 4 points holds 5 and draws 4 segments, closing itself without a
        // special case.
        for (int32 i = 1; i < chain->m_count; ++i) {
            b2Vec2 v2 = b2Mul(xf, chain->m_vertices[i]);
            draw->DrawSegment(v1, v2, colour);
            v1 = v2;
        }
        break;
    }
    case b2Shape::e_polygon: {
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
        // Box2D caps a polygon's m_count at b2_maxPolygonVertices, so this fixed buffer holds
        // every transformed vertex.
        b2Vec2 vertices[b2_maxPolygonVertices];
        for (int32 i = 0; i < polygon->m_count; ++i)
            vertices[i] = b2Mul(xf, polygon->m_vertices[i]);
        draw->DrawSolidPolygon(vertices, polygon->m_count, colour);
        break;
    }
    default:
        break;
    }
}

void DrawShapes(b2World* world, b2Draw* draw)
{
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        const b2Transform& xf = b->GetTransform();
        b2Color colour = ShapeColour(b);
        // A twin repeats its original's geometry in the opposite order, so drawing it too would
        // paint the same shape twice.
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (!IsTwin(f))
                DrawShape(draw, f, xf, colour);
    }
}

void DrawJoint(b2Draw* draw, b2Joint* joint, const detail::WorldRecord& record)
{
    const b2Color colour(0.5f, 0.8f, 0.8f);
    b2Vec2 p1 = joint->GetAnchorA();
    b2Vec2 p2 = joint->GetAnchorB();
    // Cases that return have finished their own drawing; those that break go on to the three
    // body-to-anchor lines at the end. A rope takes that second path, while other distance joints
    // draw a single segment.
    switch (joint->GetType()) {
    case e_distanceJoint:
        // A rope (a distance joint here) was a joint of its own in 2.3.
        if (IsRope(joint))
            break;
        draw->DrawSegment(p1, p2, colour);
        return;
    case e_pulleyJoint: {
        b2PulleyJoint* pulley = static_cast<b2PulleyJoint*>(joint);
        b2Vec2 s1 = pulley->GetGroundAnchorA();
        b2Vec2 s2 = pulley->GetGroundAnchorB();
        draw->DrawSegment(s1, p1, colour);
        draw->DrawSegment(s2, p2, colour);
        draw->DrawSegment(s1, s2, colour);
        return;
    }
    case e_mouseJoint:
        return;
    default:
        break;
    }
    const b2Body* bodyA = joint->GetBodyA();
    const b2Body* bodyB = joint->GetBodyB();
    // A gear built on a swapped joint is drawn from the bodies it had in 2.3.
    if (joint->GetType() == e_gearJoint) {
        // When the record holds no pair for this gear, the joint's own bodies stay in use.
        if (const detail::GearPair* pair = detail::FindGearPair(record, joint)) {
            bodyA = pair->bodyA;
            bodyB = pair->bodyB;
        }
    }
    // GetPosition is the body's origin, not its centre of mass, so the lines start at the origin
    // even when the mass is off centre.
    draw->DrawSegment(bodyA->GetPosition(), p1, colour);
    draw->DrawSegment(p1, p2, colour);
    draw->DrawSegment(bodyB->GetPosition(), p2, colour);
}

void DrawJoints(b2World* world, b2Draw* draw, const detail::WorldRecord& record)
{
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
        DrawJoint(draw, j, record);
}

void DrawBoundingBoxes(b2World* world, b2Draw* draw)
{
    const b2Color colour(0.9f, 0.3f, 0.9f);
    const b2BroadPhase& broadPhase = world->GetContactManager().m_broadPhase;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        // Disabling a body removes its proxies from the broad phase, so it has no boxes to look
        // up.
        if (!b->IsEnabled())
            continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (IsTwin(f))
                continue;
            const b2FixtureProxy* proxies = FixtureProxies::Of(f);
            // There is one proxy per shape child, so a chain draws a box for each segment and
            // other shapes draw one.
            for (int32 i = 0; i < FixtureProxies::CountOf(f); ++i) {
                b2AABB box = broadPhase.GetFatAABB(proxies[i].proxyId);
                // Corners run counter-clockwise from the lower bound: a box from (0,0) to (2,1)
                // gives (0,0), (2,0), (2,1), (0,1).
                b2Vec2 corners[4] = {box.lowerBound, b2Vec2(box.upperBound.x, box.lowerBound.y), box.upperBound,
                                     b2Vec2(box.lowerBound.x, box.upperBound.y)};
                draw->DrawPolygon(corners, 4, colour);
            }
        }
    }
}

void DrawCentresOfMass(b2World* world, b2Draw* draw)
{
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        // This is a copy, so moving its origin to the centre of mass keeps the body's rotation and
        // leaves the body itself untouched.
        b2Transform xf = b->GetTransform();
        xf.p = b->GetWorldCenter();
        draw->DrawTransform(xf);
    }
}

} // namespace

void DrawDebugData(b2World* world)
{
    const detail::WorldRecord* record = detail::FindRecord(world);
    // A world without a record, or whose record has no drawer set, draws nothing.
    if (!record || !record->draw)
        return;
    b2Draw* draw = record->draw;
    uint32 flags = draw->GetFlags();
    // Each flag bit is tested separately, so layers combine freely, and later ones are drawn over
    // the shapes.
    if (flags & b2Draw::e_shapeBit)
        DrawShapes(world, draw);
    if (flags & b2Draw::e_jointBit)
        DrawJoints(world, draw, *record);
    if (flags & b2Draw::e_aabbBit)
        DrawBoundingBoxes(world, draw);
    if (flags & b2Draw::e_centerOfMassBit)
        DrawCentresOfMass(world, draw);
}

} // namespace compat
