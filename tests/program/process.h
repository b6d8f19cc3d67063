#pragma once
// Child processes for the program tests: the built program, the virtual X
// server and the X tools, each with a time limit so that no test can hang.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/zipfixture.h"

namespace programtest {

// Changes to the test's own environment for a child: a value sets the
// variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

class Child {
public:
    // Starts argv (argv[0] is a path, or a name looked up on PATH) with its
    // standard output and error going to files. extraFd, when not -1, is
    // passed to the child as its descriptor 3.
    explicit Child(const std::vector<std::string>& argv, const EnvChanges& env = {}, int extraFd = -1);
    // Ends the child if it still runs.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The exit status (128 + the signal when a signal ended it), or nullopt
    // when it still runs after timeout.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    void Kill();
    // What it wrote so far.
    std::string Out() const;
    std::string Err() const;
    // Processor time used so far, from /proc; nullopt once it has ended.
    std::optional<std::chrono::duration<double>> CPUTime() const;

private:
    testsupport::TempDir dir_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct Ran {
    int Status = -1;  // -1: did not end in time and was killed
    std::string Out, Err;
};

// Runs argv to its end, for at most timeout.
Ran RunToEnd(const std::vector<std::string>& argv, const EnvChanges& env = {},
             std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace programtest
