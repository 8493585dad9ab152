/*
 * Answers questions about a recorded list of draw calls by scanning it from first to last on every
 * request, changing nothing.
 */
#include "framework/draw_log.h"

int DrawLog::Count(DrawKind kind) const
{
    int n = 0;
    for (const DrawCall& call : calls)
        n += call.kind == kind;
    return n;
}

std::vector<std::string> DrawLog::ScreenLines() const
{
    std::vector<std::string> lines;
    for (const DrawCall& call : calls)
        if (call.kind == DrawKind::ScreenText)
            lines.push_back(call.text);
    return lines;
}

// The first match wins; the pointer stays good only until calls changes.
const DrawCall* DrawLog::FindScreenText(const std::string& prefix) const
{
    for (const DrawCall& call : calls)
        if (call.kind == DrawKind::ScreenText && call.text.compare(0, prefix.size(), prefix) == 0)
            return &call;
    return nullptr;
}
