/*
 * Starts an Xvfb child and learns its display number through a pipe. The constructor blocks until
 * a full line arrives, the server ends or 20 seconds pass, and leaves either name_ or error_ set.
 */
#include "program/xserver.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace programtest {

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    // -displayfd: the server chooses a free display and writes its number
    // to descriptor 3 once it accepts connections.
    server_ =
        std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                                         "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                EnvChanges{}, fds[1]);
    ::close(fds[1]);
    if (!server_->Started()) {
        ::close(fds[0]);
        error_ = "cannot start Xvfb (is the xvfb package installed?)";
        return;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        // End of file can show up here only because the parent closed its own write end above.
        if (::read(fds[0], &c, 1) != 1) break;  // the server ended
        if (c == '\n') {
            // Digits 4 and 2 before the newline give ":42"; a number cut short leaves name_ empty.
            name_ = ":" + number;
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (name_.empty()) error_ = "Xvfb gave no display: " + server_->Err();
}

}  // namespace programtest
