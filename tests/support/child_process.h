// Running a check in a child process, as an ordinary user when the tests run
// as root: what root may do anyway (write into a folder of mode 500, replace
// another user's file) is refused to the child as it is to a user.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace test_support {

// The user a root test run drops to ("nobody").
const uid_t k_unprivilegedUser = 65534;

inline bool IsRoot() { return geteuid() == 0; }

// In a child: becomes the unprivileged user when running as root. False
// when that failed.
inline bool DropPrivileges()
{
    return !IsRoot() || (setgid(k_unprivilegedUser) == 0 && setuid(k_unprivilegedUser) == 0);
}

// Runs f in a child process, which ends with f's result as its exit status
// (at once, without the parent's exit handlers); returns the wait status,
// and what the child printed on standard output in *output.
template <class F>
int RunInChild(F f, std::string* output = nullptr)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        int status = f();
        fflush(stdout);
        _exit(status);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = text;
    return status;
}

} // namespace test_support
