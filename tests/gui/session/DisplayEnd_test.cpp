// A window test program that ends without its destructors (a crash, an abort, a kill at ctest's time
// limit) must leave no X server behind: each way is tried on a copy of this program, whose server is
// watched from here.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace ravol::test {
namespace {

using Clock = std::chrono::steady_clock;

const char* const END_VARIABLE = "RAVOL_TEST_END";
// Starting a copy of the program, its server and the toolkit takes seconds under the sanitizers.
constexpr auto BOUND = std::chrono::seconds(120);

/// How a copy of the program ends once it has reported its server: by itself, or by the signal this
/// test sends it.
struct EndCase {
    const char* way;
    int signal;
};

const EndCase END_CASES[] = {
    {"abort", 0},
    {"segv", 0},              // a crash, reported by the sanitizers
    {"killed", SIGKILL},      // as ctest ends an entry past its time limit
    {"terminated", SIGTERM},  // a signal's default action
};

/// The Xvfb among the children of this process's main thread, or -1.
pid_t serverChild() {
    const std::string self = std::to_string(getpid());
    std::ifstream children("/proc/" + self + "/task/" + self + "/children");
    pid_t child = 0;
    while (children >> child) {
        std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == "Xvfb") return child;
    }
    return -1;
}

/// Waits for the process to end (a zombie its parent has not reaped has ended): true when it has by
/// the deadline, or was gone already.
bool waitForEnd(pid_t pid, Clock::time_point deadline) {
    const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0) return errno == ESRCH;
    pollfd watched{descriptor, POLLIN, 0};
    int ready = -1;
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        ready = poll(&watched, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    } while (ready < 0 && errno == EINTR);
    close(descriptor);
    return ready > 0;
}

/// A copy of this program running only the child test below, its output on a pipe.
class EndingCopy {
public:
    explicit EndingCopy(const char* way) {
        const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<std::string> texts = {program, "--gtest_filter=DisplayEnd.ChildEndsAsTold"};
        std::vector<std::string> variables = {std::string(END_VARIABLE) + "=" + way};
        for (char** v = environ; *v != nullptr; ++v) {
            const std::string_view variable(*v);
            // The copy runs its one test whichever share of the tests this process runs.
            if (!variable.starts_with("GTEST_") && !variable.starts_with(END_VARIABLE))
                variables.emplace_back(variable);
        }
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::vector<char*> argv = pointers(texts);
        const std::vector<char*> envp = pointers(variables);
        if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        _out = out[0];
    }
    ~EndingCopy() {
        // Not reaped yet, the copy keeps its pid: a kill reaches no other process.
        if (_pid > 0) kill(_pid, SIGKILL);
        if (_pid > 0) waitpid(_pid, nullptr, 0);
        if (_out >= 0) close(_out);
    }
    EndingCopy(const EndingCopy&) = delete;
    EndingCopy& operator=(const EndingCopy&) = delete;

    pid_t pid() const { return _pid; }

    /// The server the copy reports, or -1 when it reports none before the deadline.
    pid_t server(Clock::time_point deadline) {
        std::string line;
        while (readLine(line, deadline)) {
            if (line.rfind("server ", 0) == 0) return static_cast<pid_t>(std::stol(line.substr(7)));
            _output += line + "\n";
        }
        return -1;
    }

    /// Everything the copy wrote before its report (its errors included).
    const std::string& output() const { return _output; }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    bool readLine(std::string& line, Clock::time_point deadline) {
        line.clear();
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{_out, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) return false;
            char c = 0;
            if (read(_out, &c, 1) != 1) return false;
            if (c == '\n') return true;
            line += c;
        }
    }

    pid_t _pid = -1;
    int _out = -1;
    std::string _output;
};

TEST(DisplayEnd, TheServerEndsWithTheProgramHoweverItEnds) {
    const auto deadline = Clock::now() + BOUND;
    std::vector<std::unique_ptr<EndingCopy>> copies;
    for (const EndCase& c : END_CASES) copies.push_back(std::make_unique<EndingCopy>(c.way));
    for (size_t k = 0; k < copies.size(); ++k) {
        const EndCase& c = END_CASES[k];
        EndingCopy& copy = *copies[k];
        SCOPED_TRACE(c.way);
        ASSERT_GT(copy.pid(), 0);
        const pid_t server = copy.server(deadline);
        ASSERT_GT(server, 0) << "the copy reported no server:\n" << copy.output();
        if (c.signal != 0) kill(copy.pid(), c.signal);
        EXPECT_TRUE(waitForEnd(copy.pid(), deadline)) << "the copy did not end";
        const bool ended = waitForEnd(server, Clock::now() + std::chrono::seconds(30));
        EXPECT_TRUE(ended) << "Xvfb " << server << " outlived its program";
        if (!ended) kill(server, SIGTERM);
    }
}

// Run only as a copy started by the test above: reports its server, then ends as it is told.
TEST(DisplayEnd, ChildEndsAsTold) {
    const char* way = std::getenv(END_VARIABLE);
    if (way == nullptr) GTEST_SKIP() << "a copy of DisplayEnd.TheServerEndsWithTheProgramHoweverItEnds";
    // Told to wait for a signal, the copy does not outlive the test that sends it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::cout << "server " << serverChild() << std::endl;
    if (std::strcmp(way, "abort") == 0) std::abort();
    if (std::strcmp(way, "segv") == 0) raise(SIGSEGV);
    for (;;) pause();
}

}  // namespace
}  // namespace ravol::test
