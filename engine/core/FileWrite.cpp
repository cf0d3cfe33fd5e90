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

Failure cannotWrite(const fs::path& file, int error) {
    return Failure{"cannot write " + file.string() + " (" + std::strerror(error) + ")"};
}

Status writeInPlace(const fs::path& file, std::string_view bytes) {
    // Without O_CREAT, a device or pipe that has gone since the stat is an error and no regular
    // file appears in its place.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return cannotWrite(file, errno);
    }
    const int error = writeAll(fd, bytes);
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (error != 0 || closeError != 0) {
        return cannotWrite(file, error != 0 ? error : closeError);
    }
    return {};
}

} // namespace

Status writeWholeFile(const fs::path& file, std::string_view bytes, bool durable) {
    struct stat info {};
    mode_t mode = 0644;
    if (::stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return cannotWrite(file, EISDIR);
        }
        if (!S_ISREG(info.st_mode)) {
            return writeInPlace(file, bytes);
        }
        // Only the permission bits carry over to the replacement.
        mode = info.st_mode & 0777;
    } else {
        // The umask can be read only by setting it, so it is put back at once. A mask of 027 turns
        // 0644 into 0640.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // Being in the same folder keeps the rename within one file system. The 5 passed below is the
    // length of ".part", which follows the six replaced characters.
    std::string temporary = file.string() + ".XXXXXX.part";
    const int fd = ::mkostemps(temporary.data(), 5, O_CLOEXEC);
    if (fd < 0) {
        return cannotWrite(file, errno);
    }
    // mkostemps creates the file as 0600, and fchmod is not subject to the umask.
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (error == 0) {
        error = writeAll(fd, bytes);
    }
    // Syncing before the rename keeps a crash from leaving the name on data that never reached the
    // disk.
    if (error == 0 && durable && ::fsync(fd) != 0) {
        error = errno;
    }
    // The descriptor is closed even after a failure, but the first error is the one kept.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return cannotWrite(file, error);
    }
    if (durable) {
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int syncError = dir < 0 ? errno : (::fsync(dir) == 0 ? 0 : errno);
        if (dir >= 0) {
            ::close(dir);
        }
        // The new content is already in place here, so this failure has its own message and undoes
        // nothing.
        if (syncError != 0) {
            return Failure{file.string() + " was written but its folder not synced (" +
                           std::strerror(syncError) + ")"};
        }
    }
    return {};
}

} // namespace engine
