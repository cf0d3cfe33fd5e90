// The worker processes and the collecting of their lines.
#include "tools/study/Workers.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace study {

namespace {

// SIGPIPE too: the reader of the table went away (`krodwell-study | head`).
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
volatile std::sig_atomic_t stopAsked = 0;
bool stopping = false; // stopOnSignals() was called
struct sigaction before[std::size(kStopSignals)];

extern "C" void askStop(int signal) {
    stopAsked = signal;
}

std::string stoppedBy() {
    return "stopped by signal " + std::to_string(static_cast<int>(stopAsked));
}

// A worker's lines: "ROW LINE" for a played row, "ROW !MESSAGE" for a failed one.
bool writeAll(int fd, const std::string& text) {
    // A pipe may take only part of the text in one write, so this goes on from the first unsent
    // byte. A write broken off by a signal is repeated; any other failure ends it.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Plays first, first + jobs and so on: with 4 jobs, worker 1 plays rows 1, 5, 9. It leaves by
// _exit, so the destructors and stdio buffers copied from the parent do not run or flush in the
// child.
[[noreturn]] void work(int fd, int first, int rows, int jobs, const PlayRow& play) {
    for (int row = first; row < rows; row += jobs) {
        const engine::Result<std::string> line = play(row);
        // The newline marks the end of a message for the parent, so a row's line or error must not
        // contain one.
        const std::string text =
            std::to_string(row) + (line ? " " + *line : " !" + line.error()) + "\n";
        // A failed row is sent first and ends the worker after that, so the parent gets the
        // message and not just an exit status.
        if (!writeAll(fd, text) || !line) {
            ::_exit(1);
        }
    }
    ::_exit(0);
}

// The parent's view of a child. fd is the read end of its pipe, or -1 once that has ended; partial
// keeps the bytes after the last newline until the rest of the line arrives.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string partial;
};

std::string describe(int status) {
    if (WIFSIGNALED(status)) {
        return "was killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

void stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = askStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: the wait for the workers wakes up
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        ::sigaction(kStopSignals[i], &action, stopping ? nullptr : &before[i]);
    }
    stopping = true;
}

int stopSignal() {
    return stopAsked;
}

engine::Status playRows(int rows, int jobs, const PlayRow& play,
                        const std::function<void(const std::string&)>& sink,
                        const std::function<void(int played)>& progress) {
    if (jobs <= 1) {
        for (int row = 0; row < rows; ++row) {
            if (stopAsked != 0) {
                return engine::Failure{stoppedBy()};
            }
            const engine::Result<std::string> line = play(row);
            if (!line) {
                return engine::Failure{line.error()};
            }
            sink(*line);
            progress(row + 1);
        }
        return {};
    }

    std::fflush(nullptr); // nothing buffered is written twice by the children
    // The stop signals wait while the workers start and lines are taken, and are let in before
    // each look at the flag and during the wait for lines, so none slips between the two.
    sigset_t stops;
    sigset_t unblocked;
    sigemptyset(&stops);
    for (const int signal : kStopSignals) {
        sigaddset(&stops, signal);
    }
    ::sigprocmask(SIG_BLOCK, &stops, &unblocked);
    // A stop that came while lines were taken: the wait below lets it in only when no worker
    // has anything to say.
    const auto letStopsIn = [&] {
        ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
        ::sigprocmask(SIG_BLOCK, &stops, nullptr);
    };
    std::vector<Worker> workers;
    std::string failure;
    for (int w = 0; w < jobs && w < rows; ++w) {
        int ends[2];
        if (::pipe(ends) != 0) {
            failure = std::string("cannot make a pipe: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            failure = std::string("cannot start a worker: ") + std::strerror(errno);
            ::close(ends[0]);
            ::close(ends[1]);
            break;
        }
        if (pid == 0) {
            if (stopping) {
                for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
                    ::sigaction(kStopSignals[i], &before[i], nullptr);
                }
                ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
            }
            ::close(ends[0]);
            for (const Worker& other : workers) {
                ::close(other.fd);
            }
            work(ends[1], w, rows, jobs, play);
        }
        ::close(ends[1]);
        workers.push_back({pid, ends[0], {}});
    }

    std::map<int, std::string> waiting; // lines that came before a row ahead of them
    int next = 0;
    int played = 0;
    const auto take = [&](const std::string& text) {
        const std::size_t space = text.find(' ');
        const int row = space == std::string::npos ? -1 : std::atoi(text.substr(0, space).c_str());
        if (row < 0 || row >= rows || text.size() <= space + 1) {
            failure = "a worker sent a damaged line";
            return;
        }
        if (text[space + 1] == '!') {
            failure = text.substr(space + 2);
            return;
        }
        waiting[row] = text.substr(space + 1);
        ++played;
        while (!waiting.empty() && waiting.begin()->first == next) {
            sink(waiting.begin()->second);
            waiting.erase(waiting.begin());
            ++next;
        }
        progress(played);
    };

    std::size_t open = workers.size();
    while (open > 0 && failure.empty()) {
        letStopsIn();
        if (stopAsked != 0) {
            failure = stoppedBy();
            break;
        }
        std::vector<pollfd> polled;
        for (const Worker& worker : workers) {
            if (worker.fd >= 0) {
                polled.push_back({worker.fd, POLLIN, 0});
            }
        }
        if (::ppoll(polled.data(), polled.size(), nullptr, &unblocked) < 0) {
            if (errno == EINTR) {
                continue;
            }
            failure = std::string("cannot wait for the workers: ") + std::strerror(errno);
            break;
        }
        for (const pollfd& ready : polled) {
            if (ready.revents == 0) {
                continue;
            }
            Worker& worker = *std::find_if(workers.begin(), workers.end(),
                                           [&](const Worker& w) { return w.fd == ready.fd; });
            char buffer[65536];
            const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ::close(worker.fd);
                worker.fd = -1;
                --open;
                continue;
            }
            worker.partial.append(buffer, static_cast<std::size_t>(n));
            std::size_t start = 0;
            for (std::size_t end; (end = worker.partial.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                take(worker.partial.substr(start, end - start));
                if (!failure.empty()) {
                    break;
                }
            }
            worker.partial.erase(0, start);
        }
    }

    letStopsIn();
    if (failure.empty() && stopAsked != 0) {
        failure = stoppedBy(); // the workers may have ended by it first
    }
    for (Worker& worker : workers) {
        if (!failure.empty() && worker.fd >= 0) {
            ::kill(worker.pid, SIGTERM); // a failed study stops its own workers
        }
        if (worker.fd >= 0) {
            ::close(worker.fd);
        }
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            failure = "a worker process " + describe(status);
        }
    }
    ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    if (failure.empty() && next != rows) {
        failure =
            "the workers sent " + std::to_string(next) + " of " + std::to_string(rows) + " rows";
    }
    if (!failure.empty()) {
        return engine::Failure{failure};
    }
    return {};
}

} // namespace study
