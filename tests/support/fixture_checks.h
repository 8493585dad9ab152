// Expectations on single vectors and fixtures as scenes build them; `what`
// names the value in failures.
#pragma once

#include "physics/compat.h"

#include <gtest/gtest.h>

#include <string>

void ExpectVec(const b2Vec2& actual, float32 x, float32 y, const std::string& what);
void ExpectVec(const b2Vec2& actual, const b2Vec2& expected, const std::string& what);
void ExpectNear(const b2Vec2& actual, const b2Vec2& expected, float32 tolerance, const std::string& what);

// A body's only fixture (a failure, and possibly null, when it has none or
// more than one).
b2Fixture* OnlyFixture(b2Body* body);
const b2Fixture* OnlyFixture(const b2Body* body);

void ExpectStaticAt(const b2Body* body, b2Vec2 position, float32 angle = 0.0f);
inline void ExpectStaticAt(const b2Body* body, float32 x, float32 y, float32 angle = 0.0f)
{
    ExpectStaticAt(body, b2Vec2(x, y), angle);
}

// An edge fixture from v1 to v2, solid from both sides, with density 0.
void ExpectTwoSidedEdge(const b2Fixture* fixture, b2Vec2 v1, b2Vec2 v2);

void ExpectCircle(const b2Fixture* fixture, float32 radius, b2Vec2 centre = b2Vec2(0.0f, 0.0f));

// A four-cornered polygon fixture that is an axis-aligned box (hx, hy) at
// centre, in body coordinates.
void ExpectAxisBox(const b2Fixture* fixture, float32 hx, float32 hy, b2Vec2 centre = b2Vec2(0.0f, 0.0f));
