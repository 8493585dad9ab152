/*
 * Builds edge, chain and loop fixtures that collide from both sides by adding a second fixture
 * with the same geometry in reverse order. The create functions add the original first and the
 * reversed one straight after, and the lookup relies on that order. No table links the two:
 * IsTwinOf finds a pair again from the mark in the twin's user data, the position in the body's
 * fixture list and the mirrored vertices. GetTwin, GetGhostFlags and DestroyTwoSidedFixture all
 * build on that test.
 */
#include "physics/two_sided.h"

namespace compat {

namespace {

// A twin's user data points at one of these; the index holds the ghost flags
// of its original (bit 0 previous, bit 1 next).
const char kTwinMarks[4] = {0, 0, 0, 0};

// The mark is the address of an array element, not its content: previous only gives element 1,
// next only element 2, both element 3.
uintptr_t TwinMark(GhostFlags ghosts)
{
    int index = (ghosts.hasPrevious ? 1 : 0) | (ghosts.hasNext ? 2 : 0);
    return reinterpret_cast<uintptr_t>(&kTwinMarks[index]);
}

b2Fixture* CreateTwin(b2Body* body, const b2FixtureDef& def, const b2Shape* shape, GhostFlags ghosts)
{
    b2FixtureDef twinDef = def;
    // Box2D clones the shape inside CreateFixture, so callers can pass one that lives on their
    // stack.
    twinDef.shape = shape;
    twinDef.userData.pointer = TwinMark(ghosts);
    return body->CreateFixture(&twinDef);
}

bool IsMirror(const b2EdgeShape* a, const b2EdgeShape* b)
{
    // Exact float comparison works because the twin gets the same vertex values, only swapped.
    return a->m_vertex1 == b->m_vertex2 && a->m_vertex2 == b->m_vertex1;
}

bool IsMirror(const b2ChainShape* a, const b2ChainShape* b)
{
    if (a->m_count != b->m_count)
        return false;
    for (int32 i = 0; i < a->m_count; ++i)
        if (!(a->m_vertices[i] == b->m_vertices[a->m_count - 1 - i]))
            return false;
    return true;
}

} // namespace

b2Fixture* CreateEdgeFixture(b2Body* body, const b2FixtureDef& def, const Edge23& edge)
{
    b2FixtureDef edgeDef = def;
    b2EdgeShape shape;
    edgeDef.shape = &shape;
    if (!edge.ghosts.hasPrevious && !edge.ghosts.hasNext) {
        shape.SetTwoSided(edge.vertex1, edge.vertex2);
        return body->CreateFixture(&edgeDef);
    }

    b2Vec2 v1 = edge.vertex1, v2 = edge.vertex2;
    // A missing ghost continues the edge by its own length: v1 = (0, 0) and v2 = (2, 0) give v0 =
    // (-2, 0) and v3 = (4, 0).
    b2Vec2 v0 = edge.ghosts.hasPrevious ? edge.vertex0 : v1 + (v1 - v2);
    b2Vec2 v3 = edge.ghosts.hasNext ? edge.vertex3 : v2 + (v2 - v1);
    shape.SetOneSided(v0, v1, v2, v3);
    b2Fixture* original = body->CreateFixture(&edgeDef);

    b2EdgeShape reversed;
    // The ghosts swap ends along with the vertices, while the mark keeps the flags in the
    // original's direction.
    reversed.SetOneSided(v3, v2, v1, v0);
    CreateTwin(body, def, &reversed, edge.ghosts);
    return original;
}

b2Fixture* CreateChainFixture(b2Body* body, const b2FixtureDef& def, const b2Vec2* vertices, int32 count,
                              GhostFlags ghosts, const b2Vec2& prevVertex, const b2Vec2& nextVertex)
{
    const b2Vec2* prev = ghosts.hasPrevious ? &prevVertex : nullptr;
    const b2Vec2* next = ghosts.hasNext ? &nextVertex : nullptr;

    b2FixtureDef chainDef = def;
    b2ChainShape shape;
    CreateChain(shape, vertices, count, prev, next);
    chainDef.shape = &shape;
    b2Fixture* original = body->CreateFixture(&chainDef);

    b2ChainShape reversed;
    CreateChainReversed(reversed, vertices, count, prev, next);
    CreateTwin(body, def, &reversed, ghosts);
    return original;
}

b2Fixture* CreateLoopFixture(b2Body* body, const b2FixtureDef& def, const b2Vec2* vertices, int32 count)
{
    b2FixtureDef loopDef = def;
    b2ChainShape shape;
    CreateLoop(shape, vertices, count);
    loopDef.shape = &shape;
    b2Fixture* original = body->CreateFixture(&loopDef);

    // The reversed loop starts at the same vertex, so its stored vertex list
    // (which repeats the first vertex at the end) is the original's backwards.
    b2Vec2* backwards = static_cast<b2Vec2*>(b2Alloc(int32(count * sizeof(b2Vec2))));
    backwards[0] = vertices[0];
    // With vertices A B C D this gives A D C B, stored as A D C B A, the reverse of A B C D A,
    // which IsMirror needs.
    for (int32 i = 1; i < count; ++i)
        backwards[i] = vertices[count - i];
    b2ChainShape reversed;
    CreateLoop(reversed, backwards, count);
    b2Free(backwards);
    GhostFlags both;
    both.hasPrevious = true;
    both.hasNext = true;
    CreateTwin(body, def, &reversed, both);
    return original;
}

bool IsTwin(const b2Fixture* fixture)
{
    uintptr_t mark = reinterpret_cast<uintptr_t>(GetUserData(fixture));
    uintptr_t first = reinterpret_cast<uintptr_t>(&kTwinMarks[0]);
    return mark >= first && mark < first + sizeof(kTwinMarks);
}

GhostFlags TwinGhostFlags(const b2Fixture* twin)
{
    // Meaningful only when IsTwin holds for the fixture; otherwise the difference is not an index.
    uintptr_t index = reinterpret_cast<uintptr_t>(GetUserData(twin)) - reinterpret_cast<uintptr_t>(&kTwinMarks[0]);
    GhostFlags ghosts;
    ghosts.hasPrevious = (index & 1) != 0;
    ghosts.hasNext = (index & 2) != 0;
    return ghosts;
}

bool IsTwinOf(const b2Fixture* twin, const b2Fixture* original)
{
    if (twin == nullptr || original == nullptr || !IsTwin(twin) || IsTwin(original))
        return false;
    // CreateFixture puts new fixtures at the head of the list, so a twin's next fixture is its
    // original. The geometry check below rejects an unrelated neighbour, for instance after the
    // original alone was destroyed.
    if (twin->GetNext() != original || twin->GetType() != original->GetType())
        return false;
    const b2Shape* a = twin->GetShape();
    const b2Shape* b = original->GetShape();
    switch (a->GetType()) {
    case b2Shape::e_edge:
        return IsMirror(static_cast<const b2EdgeShape*>(a), static_cast<const b2EdgeShape*>(b));
    case b2Shape::e_chain:
        return IsMirror(static_cast<const b2ChainShape*>(a), static_cast<const b2ChainShape*>(b));
    default:
        return false;
    }
}

b2Fixture* GetTwin(const b2Fixture* fixture)
{
    b2Body* body = const_cast<b2Fixture*>(fixture)->GetBody();
    // Passing a twin yields null, since IsTwinOf refuses a marked fixture as the original.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (IsTwinOf(f, fixture))
            return f;
    return nullptr;
}

bool GetGhostFlags(const b2Fixture* fixture, GhostFlags* flags)
{
    const b2Fixture* twin = GetTwin(fixture);
    if (twin == nullptr)
        return false;
    *flags = TwinGhostFlags(twin);
    return true;
}

int32 CountFixturesWithoutTwins(const b2Body* body)
{
    int32 count = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (!IsTwin(f))
            ++count;
    return count;
}

void DestroyTwoSidedFixture(b2Fixture* fixture)
{
    b2Body* body = fixture->GetBody();
    // The twin must be found first, because the search reads the original's list position and
    // shape.
    if (b2Fixture* twin = GetTwin(fixture))
        body->DestroyFixture(twin);
    body->DestroyFixture(fixture);
}

} // namespace compat
