// Checked writes to a stdio stream.
#include "engine/core/StandardOutput.hpp"

#include <cerrno>
#include <cstring>

namespace engine {

bool CheckedOutput::put(std::string_view text, bool flush) {
    if (error_ != 0 || finished_) {
        return false;
    }
    if (out_ == nullptr) {
        return true;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() ||
        (flush && std::fflush(out_) != 0)) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

std::string CheckedOutput::finish(bool close) {
    if (out_ != nullptr && !finished_) {
        errno = 0;
        const bool flushed = std::fflush(out_) == 0 && std::ferror(out_) == 0;
        if (!flushed && error_ == 0) {
            error_ = errno != 0 ? errno : EIO;
        }
        errno = 0;
        if (close && std::fclose(out_) != 0 && error_ == 0) {
            error_ = errno != 0 ? errno : EIO;
        }
    }
    finished_ = true;
    if (error_ == 0) {
        return {};
    }
    return std::string("cannot write standard output (") + std::strerror(error_) + ")";
}

} // namespace engine
