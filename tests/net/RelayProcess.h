#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace Quornix::Net::Testing {

// The relay executable started on a free loopback port for a test, stopped when the test ends.
class RelayProcess {
public:
    RelayProcess() {
        const std::string relay = std::string(QUORNIX_BINARY_DIR) + "/quornix-relay";
        if (access(relay.c_str(), X_OK) != 0) {
            ADD_FAILURE() << "no relay executable at " << relay;
            return;
        }
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(relay.c_str(), relay.c_str(), "--port", "0", "--seconds", "60",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        lines = fdopen(out[0], "r");
        char line[128] = {};
        unsigned found = 0;
        if (pid > 0 && fgets(line, sizeof line, lines) &&
            std::sscanf(line, "listening 127.0.0.1:%u", &found) == 1)
            port = static_cast<std::uint16_t>(found);
        else
            ADD_FAILURE() << "the relay did not say where it listens: " << line;
    }
    ~RelayProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        if (lines) fclose(lines);
    }
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;

    // 0 when it did not start.
    std::uint16_t Port() const { return port; }

private:
    pid_t pid = -1;
    FILE* lines = nullptr;
    std::uint16_t port = 0;
};

// Waits for a forked client process; its exit code names the step that failed (0: all passed).
inline int ExitCodeOf(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace Quornix::Net::Testing
