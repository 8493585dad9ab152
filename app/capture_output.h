// Standard output collected instead of printed: the world library tells
// what it skipped only there.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs a function with its standard output collected; the text it printed.
std::string CollectStandardOutput(const std::function<void()>& run);

// The lines of a collected text, empty ones left out.
std::vector<std::string> Lines(const std::string& text);
