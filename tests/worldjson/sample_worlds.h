// Worlds and helpers shared by the serializer tests.
#pragma once

#include "worldjson/sorvex.h"

#include <set>
#include <string>
#include <vector>

// A world holding every body type, every shape kind (circle, two-sided edge,
// one-sided edge with ghosts, open chain, loop, polygon) and every joint kind
// of the format (revolute, prismatic, distance rigid and soft, pulley, mouse,
// gear, wheel, weld, friction, rope), with body, fixture and joint names set
// in `names`. Body flags and materials differ from their defaults.
b2World* BuildEveryKindWorld(Sorvex& names);

// Reads a document with a fresh reader; keeps what it printed.
struct ReadResult
{
    b2World* world = nullptr;
    std::string output;
    std::vector<b2Body*> bodies;
    std::vector<b2Joint*> joints;
    std::vector<std::string> problems;
};
ReadResult ReadCapturing(Sorvex& reader, const std::string& document);
ReadResult ReadCapturing(const std::string& document);

// Calls f and returns what it printed to standard output.
template <class F>
std::string CaptureStdout(F f);

// Parses JSON text (with comments) or fails the test.
Json::Value ParseJson(const std::string& text);

// The bodies of a world in list order, and its joints.
std::vector<b2Body*> Bodies(b2World* world);
std::vector<b2Joint*> Joints(b2World* world);
// A body's fixtures in list order, without the hidden twins.
std::vector<b2Fixture*> Fixtures(b2Body* body);

// The raw bits of a float, to compare values exactly (NaN included).
uint32_t Bits(float f);

#include <gtest/gtest.h>

template <class F>
std::string CaptureStdout(F f)
{
    fflush(stdout);
    testing::internal::CaptureStdout();
    f();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
