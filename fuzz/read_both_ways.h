// Both ways a document is read: its text (readFromString: simdjson, or
// JsonCpp where simdjson does not take the text; the text kept by the
// caller and the text moved in, which take different roads to simdjson)
// and a JsonCpp tree of it (JsonCpp's parse of the text, comments
// collected, then j2b2World). They must print the same lines and build the
// same world: the same objects in the same places, names included, and the
// same Box2D state bit for bit.
// Used by the fuzz target and the tests.
#pragma once

#include "worldjson/sorvex.h"

#include <string>

namespace worldjson_fuzz {

// Reads text both ways; `world` is the world the text read gave (null when
// none), owned by the caller, read with `reader`. Empty when the two agree,
// otherwise what differs.
std::string ReadBothWays(const std::string& text, Sorvex& reader, b2World*& world);

} // namespace worldjson_fuzz
