// Standard output that never fails quietly: every write is checked, the first failure kept with
// its reason, and the final flush and close checked too, so a full disk or a closed pipe is a
// failure of the program, not a cut output behind an exit status of 0.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class CheckedOutput {
public:
    // A null stream takes every line and writes none.
    explicit CheckedOutput(std::FILE* out = stdout) : out_(out) {}

    // Writes the text (and flushes when `flush`); false once any write has failed, after which
    // nothing more is written.
    bool put(std::string_view text, bool flush = false);
    [[nodiscard]] bool failed() const { return error_ != 0; }

    // Flushes and closes the stream (only flushes it when not `close`, for a process that
    // writes on after): empty when every byte went out, else "cannot write standard output
    // (reason)", the reason of the first failure.
    [[nodiscard]] std::string finish(bool close = true);

private:
    std::FILE* out_;
    int error_ = 0;
    bool finished_ = false;
};

} // namespace engine
