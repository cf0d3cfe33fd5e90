// A krodwell-board process for the tests and the benchmark, on a free loopback port: started
// with the arguments given, ended with SIGTERM (or killed) when asked or when it goes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace boardtest {

class BoardProcess {
public:
    // `program`: the board's file; the port comes from its first line.
    BoardProcess(const std::string& program, const std::vector<std::string>& args);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] pid_t pid() const { return pid_; }
    // SIGKILL, and waits for it.
    void kill();
    // The peak resident memory so far (VmHWM), in bytes; 0 when unknown.
    [[nodiscard]] long peakResidentBytes() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace boardtest
