// Whole-file writes on POSIX file systems.
#include "engine/core/FileWrite.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// 0 when every byte went out, else errno.
int writeAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than asked, so the loop drops what went out and offers the rest.
    // Empty input succeeds without a call.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal arrived before any byte was written; the same bytes are tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A return of 0 sets no errno and could repeat forever, so it counts as an I/O error.
            return n < 0 ? errno : EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

// The end of a chain of symbolic links (the path itself when it is no link); empty for a loop.
fs::path throughLinks(const fs::path& path) {
    fs::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return at;
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(at, error);
        if (error) {
            return at;
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return {};
}

} // namespace

FileOutput::FileOutput(fs::path file, SpecialFile special) : file_(std::move(file)) {
    target_ = throughLinks(file_);
    if (target_.empty()) {
        opened_ = Failure{"cannot write " + file_.string() + " (a loop of symbolic links)"};
        return;
    }
    mode_t mode = 0644;
    struct stat info {};
    if (::lstat(target_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            opened_ = fail(EISDIR);
            return;
        }
        if (!S_ISREG(info.st_mode)) {
            const std::string kind = kindOf(info.st_mode);
            if (special == SpecialFile::Refuse) {
                opened_ = Failure{"cannot write " + file_.string() + " (it is " + kind +
                                  ", not a regular file; it is left alone)"};
                return;
            }
            // Without blocking: a FIFO nobody reads refuses at once rather than waits.
            fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0) {
                const int error = errno;
                opened_ = error == ENXIO ? Failure{"cannot write " + file_.string() + " (it is " +
                                                   kind + " that nobody reads)"}
                                         : fail(error);
                return;
            }
            struct stat now {};
            if (::fstat(fd_, &now) != 0 || S_ISREG(now.st_mode) || S_ISDIR(now.st_mode)) {
                opened_ =
                    Failure{"cannot write " + file_.string() + " (it changed as it was opened)"};
                discard();
                return;
            }
            // Opened, the writes may wait for a slow reader as any pipe's do.
            const int flags = ::fcntl(fd_, F_GETFL);
            if (flags >= 0) {
                (void)::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
            }
            return;
        }
        mode = info.st_mode & 0777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // The program must read its own file back whatever the mask says.
        mode = (mode & ~mask) | S_IRUSR | S_IWUSR;
    }
    // A name of this write's own: another write of the same file at the same time has its own,
    // and nothing planted under a fixed name is followed.
    temporary_ = target_.string() + ".XXXXXX" + std::string(kTemporarySuffix);
    fd_ = ::mkostemps(temporary_.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        opened_ = fail(error);
        return;
    }
    if (::fchmod(fd_, mode) != 0) {
        opened_ = fail(errno);
        discard();
    }
}

FileOutput::~FileOutput() {
    discard();
}

Status FileOutput::fail(int error) {
    return Failure{"cannot write " + file_.string() + " (" + std::strerror(error) + ")"};
}

void FileOutput::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

Status FileOutput::write(std::string_view bytes) {
    if (!opened_) {
        return opened_;
    }
    if (!failed_) {
        return failed_;
    }
    if (fd_ < 0) {
        return failed_ = Failure{"cannot write " + file_.string() + " (already closed)"};
    }
    if (const int error = writeAll(fd_, bytes); error != 0) {
        failed_ = fail(error);
    }
    return failed_;
}

Status FileOutput::commit(bool durable) {
    if (!opened_) {
        return opened_;
    }
    if (!failed_ || fd_ < 0) {
        discard();
        return failed_ ? fail(EBADF) : failed_;
    }
    const bool inPlace = temporary_.empty();
    int error = 0;
    if (!inPlace && durable && ::fsync(fd_) != 0) {
        error = errno;
    }
    if (::close(fd_) != 0 && error == 0) {
        error = errno;
    }
    fd_ = -1;
    if (error == 0 && !inPlace && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        discard();
        return failed_ = fail(error);
    }
    temporary_.clear();
    if (inPlace || !durable) {
        return {};
    }
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int syncError = dir < 0 ? errno : (::fsync(dir) == 0 ? 0 : errno);
    if (dir >= 0) {
        ::close(dir);
    }
    if (syncError != 0) {
        return Failure{file_.string() + " was written but its folder not synced (" +
                       std::strerror(syncError) + ")"};
    }
    return {};
}

Status writeWholeFile(const fs::path& file, std::string_view bytes, bool durable,
                      SpecialFile special) {
    FileOutput out(file, special);
    if (const Status written = out.write(bytes); !written) {
        return written;
    }
    return out.commit(durable);
}

} // namespace engine
