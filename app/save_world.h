// The Save world tool: the running scene's world as a new JSON document.
#pragma once

#include <box2d/box2d.h>

#include <ctime>
#include <string>

// Writes the world as a JSON document with hex floats in the working folder,
// named like a screenshot (ScreenshotStem) with ".json", or "-2.json" ...
// when that exists: an existing file is never replaced. On success *name is
// the file's name; on failure *error says why and no file is left.
bool SaveWorld(b2World* world, const char* title, std::time_t when, std::string* name, std::string* error);
