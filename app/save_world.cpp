/*
 * Claims an unused name by creating an empty file, then has the world writer fill it, taking the
 * failure text from what the writer prints to standard output.
 */
#include "app/save_world.h"

#include "app/capture_output.h"
#include "app/screenshot.h"
#include "worldjson/sorvex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Makes a file of that name that did not exist; false when it existed.
bool ClaimName(const std::string& name, std::string* error)
{
    // O_EXCL makes the test and the creation one step, so no other process can take the name in
    // between.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    if (errno != EEXIST)
        *error = name + ": " + strerror(errno);
    return false;
}

} // namespace

bool SaveWorld(b2World* world, const char* title, std::time_t when, std::string* name, std::string* error)
{
    error->clear();
    std::string stem = ScreenshotStem(title, when);
    std::string candidate = stem + ".json";
    for (int n = 2; !ClaimName(candidate, error); ++n) {
        // An empty error means the name was taken: stem.json is followed by stem-2.json, then
        // stem-3.json.
        if (!error->empty())
            return false;
        candidate = stem + "-" + std::to_string(n) + ".json";
    }
    Sorvex sorvex(false);
    bool saved = false;
    std::string printed = CollectStandardOutput([&] { saved = sorvex.saveToFile(world, candidate.c_str()); });
    if (!saved) {
        // The claimed file already exists, even if nothing was written to it.
        unlink(candidate.c_str());
        std::vector<std::string> lines = Lines(printed);
        *error = lines.empty() ? candidate + ": not written" : lines.front();
        return false;
    }
    *name = candidate;
    return true;
}
