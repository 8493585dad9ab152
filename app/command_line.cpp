/*
 * Takes the program's own options and the document name out of argc and argv in place, so each
 * function works on what the earlier ones left. The scans for options with values and for the
 * document step over the values of known options, so that a value is not mistaken for a document.
 * Problems come back as text and nothing is printed here. LeftoverArgument reports whatever still
 * stands at index 1, so it has to run after everything else has taken its share.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

const char* const k_tourOption = "--tour";
const char* const k_recordOption = "--record";
const char* const k_replayOption = "--replay";
// Options that take the next argument as their value: the toolkit's and the
// program's own.
const char* const k_optionsWithValue[] = {"-display", "-geometry", k_recordOption, k_replayOption};
const char* const k_usage =
    "scenelab [--tour] [--record FILE | --replay FILE] [-display NAME] [-geometry WxH+X+Y] [FILE.json]";

bool TakesValue(const char* option)
{
    for (const char* name : k_optionsWithValue)
        if (strcmp(option, name) == 0)
            return true;
    return false;
}

// Removes argument i, keeping the null after the last one.
void RemoveArgument(int* argc, char** argv, int i)
{
    // The last pass reads argv[*argc], so the list must end with a null, as the one main receives
    // does.
    for (int j = i; j < *argc; ++j)
        argv[j] = argv[j + 1];
    --*argc;
}

} // namespace

bool TakeTourOption(int* argc, char** argv)
{
    bool found = false;
    for (int i = 1; i < *argc;) {
        if (strcmp(argv[i], k_tourOption) == 0) {
            // The index stays where it is after a removal, because the next argument has moved
            // into this slot.
            RemoveArgument(argc, argv, i);
            found = true;
        } else {
            ++i;
        }
    }
    return found;
}

// Removes every "option VALUE"; false when the option ends the command line.
bool TakeOptionValue(int* argc, char** argv, const char* option, std::string* value)
{
    for (int i = 1; i < *argc;) {
        if (strcmp(argv[i], option) != 0) {
            // The value of another option is passed over together with it, unless that option is
            // the last argument.
            i += TakesValue(argv[i]) && i + 1 < *argc ? 2 : 1;
            continue;
        }
        if (i + 1 == *argc)
            return false;
        *value = argv[i + 1];
        // The first call moves the value into slot i and the second removes it: "prog --record a
        // b" becomes "prog b", and the scan goes on at b.
        RemoveArgument(argc, argv, i);
        RemoveArgument(argc, argv, i);
    }
    return true;
}

bool TakeSessionOptions(int* argc, char** argv, std::string* record, std::string* replay, std::string* problem)
{
    for (auto option : {std::make_pair(k_recordOption, record), std::make_pair(k_replayOption, replay)}) {
        if (!TakeOptionValue(argc, argv, option.first, option.second)) {
            *problem = std::string(option.first) + " needs the FILE of a recording (usage: " + k_usage + ")";
            return false;
        }
    }
    if (!record->empty() && !replay->empty()) {
        *problem = std::string("--record and --replay do not go together (usage: ") + k_usage + ")";
        return false;
    }
    return true;
}

bool TakeDocumentArgument(int* argc, char** argv, std::string* path)
{
    for (int i = 1; i < *argc; ++i) {
        if (argv[i][0] == '-') {
            if (TakesValue(argv[i]))
                ++i;
            continue;
        }
        *path = argv[i];
        RemoveArgument(argc, argv, i);
        return true;
    }
    return false;
}

const char* LastOptionValue(int argc, char** argv, const char* option, bool* incomplete)
{
    const char* value = nullptr;
    *incomplete = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], option) != 0) {
            if (TakesValue(argv[i]))
                ++i;
            continue;
        }
        // A value found earlier is dropped here: "-display a -display" gives null with *incomplete
        // set.
        if (i + 1 == argc) {
            *incomplete = true;
            return nullptr;
        }
        value = argv[++i];
    }
    return value;
}

std::string LeftoverArgument(int argc, char** argv)
{
    if (argc < 2)
        return std::string();
    const std::string argument = argv[1];
    if (argument[0] == '-')
        return "unknown option '" + argument + "' (usage: " + k_usage + ")";
    return "one document at a time: '" + argument + "' is a second one (usage: " + k_usage + ")";
}

std::string DocumentProblem(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY);
    // The error number is kept at once, since later calls may change errno.
    int problem = fd < 0 ? errno : 0;
    struct stat status;
    // A directory opens for reading without an error, so it has to be recognised by its type.
    if (fd >= 0 && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
        problem = EISDIR;
    if (fd >= 0)
        close(fd);
    if (problem == 0)
        return std::string();
    return "cannot open the document '" + path + "': " + strerror(problem);
}
