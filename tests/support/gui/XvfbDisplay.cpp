#include "support/gui/XvfbDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ravol::test {
namespace {

/// Reads the display number that Xvfb writes on the descriptor once it accepts connections.
std::string readDisplayNumber(int fd) {
    std::string number;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') number += c;
    return number;
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
    int channel[2];
    if (pipe(channel) != 0) return;
    const std::string fd = std::to_string(channel[1]);
    const pid_t parent = getpid();
    _pid = fork();
    if (_pid == 0) {
        // The server ends with the thread that started it, however that ends: a crash, an abort or a
        // kill skips the destructor. A parent gone before the request was made is not waited for.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
        close(channel[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    const std::string number = _pid > 0 ? readDisplayNumber(channel[0]) : std::string();
    close(channel[0]);
    if (number.empty()) return;
    _name = ":" + number;
    setenv("DISPLAY", _name.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
}

XvfbDisplay::~XvfbDisplay() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
}

}  // namespace ravol::test
