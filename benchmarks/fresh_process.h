#pragma once
// Fresh processes for the benchmarks that time what only a program's first moments do (its start, its first
// print): a child started with a home folder of its own, its standard output read until it says a given word,
// its peak memory once it has ended, and the median of such runs.

#include "median.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

struct TChildRun {
    std::string Said;            // its standard output up to the word
    double Milliseconds = 0;     // from the start until it said the word
    double PeakMegabytes = 0;    // its peak resident memory
    bool Ok = false;             // it said the word and ended with status 0
};

// Starts args[0] with args, HOME set to home and the rest of this process's environment, its error output
// dropped; reads its standard output until it holds word (an empty word: to its end), then waits for its end.
inline TChildRun RunChild(std::vector<std::string> args, const std::string& home, const std::string& word) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"HOME=" + home};
    for (char** variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "HOME=", 5) != 0) environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    TChildRun result;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    char buffer[64];
    ssize_t n = 0;
    const auto heard = [&result, &word] { return !word.empty() && result.Said.find(word) != std::string::npos; };
    while (!heard() && (n = read(out[0], buffer, sizeof buffer)) > 0) {
        result.Said.append(buffer, n);
    }
    const auto said = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.Milliseconds = std::chrono::duration<double, std::milli>(said - start).count();
    result.PeakMegabytes = usage.ru_maxrss / 1024.0;
    result.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (word.empty() || heard());
    return result;
}
