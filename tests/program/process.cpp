/*
 * Starts a child process with its output going to files in a scratch folder, and polls for its end
 * against a deadline. The files take the place of pipes, so a child that writes much never blocks
 * on a reader, and its output can be read while it runs. Wait alone reaps the child and records
 * status_; the other methods treat a set status_ as the sign that pid_ must no longer be used.
 * RunToEnd strings these steps together for a program that should end by itself.
 */
#include "program/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace programtest {

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An inherited variable named in changes is left out even when it gets a new value, so the child
// never sees two entries for one name.
std::vector<std::string> environmentWith(const EnvChanges& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        const std::string entry = *e;
        if (!changes.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    return env;
}

// The result points into strings, which must outlive it and stay unchanged; the closing null marks
// the end of the array for the spawn call.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const EnvChanges& env, int extraFd) {
    std::vector<std::string> args = argv, envs = environmentWith(env);
    auto argp = pointers(args), envp = pointers(envs);
    const std::string out = (dir_.Path() / "stdout").string(), err = (dir_.Path() / "stderr").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The duplicate at 3 does not inherit a close-on-exec flag, so it survives into the program.
    if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    pid_t pid = -1;
    // On failure pid_ stays -1, which makes Started false and Wait and Kill return at once.
    if (posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

// Runs before dir_ is destroyed, so the child is stopped before its output folder goes.
Child::~Child() { Kill(); }

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
    if (status_ || pid_ <= 0) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int st = 0;
        const pid_t r = ::waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            // A child ended by SIGTERM (15) gives 143.
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        if (r < 0) return status_;
        // Checked after waitpid, so even a zero timeout looks once.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Asks first, so that a server removes its lock files and a window program
// shuts down; forces after a grace period.
void Child::Kill() {
    // Once reaped, the process number may belong to another process and must not be signalled.
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGTERM);
    if (Wait(std::chrono::seconds(3))) return;
    ::kill(pid_, SIGKILL);
    Wait(std::chrono::seconds(10));
}

std::string Child::Out() const { return readFile(dir_.Path() / "stdout"); }
std::string Child::Err() const { return readFile(dir_.Path() / "stderr"); }

std::optional<std::chrono::duration<double>> Child::CPUTime() const {
    if (pid_ <= 0 || status_) return std::nullopt;
    const std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
    // The command name in parentheses may hold blanks; the fields after it
    // are plain. utime and stime are the 14th and 15th fields.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    // The text after the parenthesis begins at field 3, so skipping 3 to 13 leaves utime next.
    for (int i = 3; i < 14; i++) fields >> skip;
    long long user = 0, system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    return std::chrono::duration<double>(static_cast<double>(user + system) /
                                         static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

Ran RunToEnd(const std::vector<std::string>& argv, const EnvChanges& env, std::chrono::milliseconds timeout) {
    Child c(argv, env);
    Ran r;
    if (!c.Started()) {
        r.Err = "could not start " + argv.at(0);
        return r;
    }
    auto status = c.Wait(timeout);
    // Killing first means the files are final when read; status stays empty, so Status is -1
    // whatever signal ended the child.
    if (!status) c.Kill();
    r.Status = status.value_or(-1);
    r.Out = c.Out();
    r.Err = c.Err();
    return r;
}

}  // namespace programtest
