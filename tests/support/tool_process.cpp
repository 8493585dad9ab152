/*
 * Starts the tool with its standard output on a pipe, reads that to the end, then collects the
 * exit status.
 */
#include "tests/support/tool_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

extern char** environ;

ToolRun RunTool(const std::vector<std::string>& arguments)
{
    ToolRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;

    std::vector<std::string> words = {WORLDJSON_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into words, which must not change until the spawn returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, read never reports end of file and the loop below would
    // hang.
    close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        // Reading comes before waiting, since a tool that fills the pipe would block and never
        // exit.
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            run.out.append(buffer, size_t(n));
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    close(pipeEnds[0]);
    return run;
}

std::string SummaryValue(const std::string& out, const std::string& name)
{
    std::istringstream lines(out);
    std::string line;
    // The trailing space makes the name match whole: "hash" does not pick up a line for "hashes".
    const std::string prefix = "  " + name + " ";
    while (std::getline(lines, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        size_t start = line.find_first_not_of(' ', prefix.size());
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return std::string();
}
