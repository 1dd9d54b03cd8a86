// A run of the real program as a child process, timed in CPU time: its user and system time,
// start-up and output included, which the load of other processes on a shared machine barely
// moves.
#ifndef BENCH_CHILD_RUN_H
#define BENCH_CHILD_RUN_H

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

struct ChildUsage
{
    bool ok; // it exited with status 0
    double cpuSeconds;
};

// Runs ARGS (the program's path first) in DIR, its output thrown away and without a display,
// and waits for it.
inline ChildUsage runChild(const std::string& dir, std::vector<std::string> args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (chdir(dir.c_str()) != 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0)
            _exit(127);
        unsetenv("DISPLAY");
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return {false, 0};
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, cpu};
}

#endif
