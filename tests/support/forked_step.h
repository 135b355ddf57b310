// A child process for tests of what processes share: it runs a step, tells the parent it is done, and
// waits for the parent's word before it ends, normally or killed as a crash would end it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

class ForkedStep {
public:
    template <typename Step>
    ForkedStep(Step step, bool killed) {
        if (pipe(m_ready) != 0 || pipe(m_go) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            step();
            char byte = 1;
            (void)!write(m_ready[1], &byte, 1);
            (void)!read(m_go[0], &byte, 1);
            if (killed) raise(SIGKILL);
            _exit(0);
        }
        char byte;
        (void)!read(m_ready[0], &byte, 1);
    }
    ~ForkedStep() {
        End();
        for (int fd : {m_ready[0], m_ready[1], m_go[0], m_go[1]}) close(fd);
    }
    ForkedStep(const ForkedStep&) = delete;
    ForkedStep& operator=(const ForkedStep&) = delete;

    // Lets the child end and waits until it has.
    void End() {
        if (m_pid <= 0) return;
        char byte = 1;
        (void)!write(m_go[1], &byte, 1);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    int m_ready[2] = {-1, -1};
    int m_go[2] = {-1, -1};
    pid_t m_pid = -1;
};
