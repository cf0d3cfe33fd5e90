// Stand-in for the Android log on the desktop: one line per message on standard error, in the
// shape "D/tag: text", so game code logs the same way on both platforms.
#pragma once

#include <string_view>

namespace engine {

// Values match the Android log priorities.
enum class LogPriority { Verbose = 2, Debug, Info, Warn, Error, Fatal };

// The priority's one-letter mark: 'V', 'D', 'I', 'W', 'E', 'F' ('?' for a value out of range).
[[nodiscard]] char logPriorityLetter(LogPriority priority);

// Writes "<letter>/<tag>: <text>" and a line end in a single write, so lines do not interleave.
void logWrite(LogPriority priority, std::string_view tag, std::string_view text);

// printf-style convenience over logWrite.
void logFormat(LogPriority priority, std::string_view tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace engine
