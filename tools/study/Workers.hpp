// Playing a study's rows in several processes. Several runs may share a process only by taking
// turns on one thread: a run's seams (the current application, the layout records, the
// autorelease pool the engine uses) are installed for the process, and its draws go through the
// C library's one lrand48 state. So each worker is a process of its own that plays every
// jobs-th row and sends its lines back through a pipe.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Result.hpp"

namespace study {

// The line of a row, or what went wrong with it.
using PlayRow = std::function<engine::Result<std::string>(int row)>;

// From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE ask the study to stop rather than end the
// process at once: playRows stops its workers and fails with "stopped by signal N", so that the
// caller can remove what it made. The workers keep the handling the process had before.
void stopOnSignals();
// The signal that asked the study to stop, or 0.
[[nodiscard]] int stopSignal();

// Plays rows 0 to rows - 1 with `play`, in `jobs` processes (in this one for 1), and hands each
// line to `sink` in row order, as soon as the rows before it are in. `progress` hears the count
// of rows played after each. Fails when a row fails, a worker dies or a stop is asked for; rows
// already handed over stay handed over.
[[nodiscard]] engine::Status playRows(int rows, int jobs, const PlayRow& play,
                                      const std::function<void(const std::string&)>& sink,
                                      const std::function<void(int played)>& progress);

} // namespace study
