// Runs the worldjson tool in a process of its own, as a user would.
#pragma once

#include <string>
#include <vector>

struct ToolRun
{
    int status = -1; // exit status; -1 when it did not exit normally
    std::string out; // what it printed on standard output
};

ToolRun RunTool(const std::vector<std::string>& arguments);

// The value after "  NAME" on a line of the tool's summary ("  hash      0a1b..."),
// or an empty string.
std::string SummaryValue(const std::string& out, const std::string& name);
