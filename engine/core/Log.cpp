// Log lines on standard error.
#include "engine/core/Log.hpp"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace engine {

// Turns a message into one finished line and writes it straight to the standard error descriptor,
// past stdio's buffer. logFormat expands its arguments first and then goes through logWrite, so
// both share the same line shape and write loop.
char logPriorityLetter(LogPriority priority) {
    switch (priority) {
    case LogPriority::Verbose:
        return 'V';
    case LogPriority::Debug:
        return 'D';
    case LogPriority::Info:
        return 'I';
    case LogPriority::Warn:
        return 'W';
    case LogPriority::Error:
        return 'E';
    case LogPriority::Fatal:
        return 'F';
    }
    return '?';
}

void logWrite(LogPriority priority, std::string_view tag, std::string_view text) {
    std::string line;
    line.reserve(tag.size() + text.size() + 4);
    line += logPriorityLetter(priority);
    line += '/';
    line += tag;
    line += ": ";
    line += text;
    line += '\n';
    // Text still buffered in stdio goes out first, which keeps it ahead of this line.
    std::fflush(stderr);
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // nowhere left to report a failing log
        }
        done += static_cast<std::size_t>(n);
    }
}

void logFormat(LogPriority priority, std::string_view tag, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A formatting error gives a negative length; the line is then still logged, with empty text.
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        // The extra 1 makes room for the terminator, which lands on the string's own closing null.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    logWrite(priority, tag, text);
}

} // namespace engine
