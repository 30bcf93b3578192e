// An X server of a test's own (Xvfb), and child processes that end with
// the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// A child process of this test, ended and reaped when it goes.
struct Child {
    pid_t pid = -1;
    Child() = default;
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // Its exit status within the time, or -1.
    int wait_exit(std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int s = 0;
            if (waitpid(pid, &s, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
            }
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

// An X display of its own, screen WxHx24, so that tests can run side by side.
inline bool start_xvfb(Child *x, const char *screen, std::string *display) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    x->pid = fork();
    if (x->pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a test that died
        close(fds[0]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server starts over each time its last
        // client goes, and a program connecting during that (the next
        // window of a test, on a busy machine) is refused.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
               "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    *display = ":" + number;
    return !number.empty();
}
