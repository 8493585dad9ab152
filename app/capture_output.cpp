/*
 * Points the process's standard output descriptor at a temporary file while a function runs, then
 * restores it and returns what was written; a second function cuts such text into its non-empty
 * lines.
 */
#include "app/capture_output.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

std::string CollectStandardOutput(const std::function<void()>& run)
{
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    FILE* collected = tmpfile();
    if (saved < 0 || collected == nullptr || dup2(fileno(collected), STDOUT_FILENO) < 0) {
        // Nowhere to collect it: the function runs and prints as it would.
        if (saved >= 0)
            close(saved);
        if (collected)
            fclose(collected);
        run();
        return std::string();
    }
    run();
    // Text still in the stdio buffer must reach the temporary file before the descriptor is
    // switched back, or it would be printed and missing from the result.
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::string text;
    rewind(collected);
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), collected)) > 0)
        text.append(buffer, count);
    fclose(collected);
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}
