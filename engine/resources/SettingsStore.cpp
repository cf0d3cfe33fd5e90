// Settings file reading and atomic replacement on POSIX file systems.
#include "engine/resources/SettingsStore.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view header = "krodwell settings 1\n";
constexpr std::string_view footer = "end\n";
constexpr std::string_view logTag = "settings";

// Backslash, '=' and control bytes become "\xHH"; everything else, UTF-8 included, stays.
void escape(std::string_view text, std::string& out) {
    static constexpr char hex[] = "0123456789abcdef";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == '=' || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        } else {
            out += ch;
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            return std::nullopt; // the writer never leaves a control byte bare
        }
        if (c != '\\') {
            out += text[i];
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x') {
            return std::nullopt;
        }
        const int high = hexDigit(text[i + 2]);
        const int low = hexDigit(text[i + 3]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 3;
    }
    return out;
}

std::string errnoText(int error) {
    return std::strerror(error);
}

// What a kind of file is called in messages.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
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

// How a read went.
struct ReadOutcome {
    std::optional<std::string> text; // the content, when read whole
    int error = 0;                   // errno when it could not be opened or read
    const char* kind = nullptr;      // set when the path is no regular file
    bool tooLarge = false;
};

// Reads a regular file of at most `limit` bytes. Anything else is never read: a FIFO would
// block, a device (a link to /dev/zero, say) never ends.
ReadOutcome readRegular(const fs::path& path, std::size_t limit) {
    ReadOutcome outcome;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        outcome.error = errno;
        return outcome;
    }
    if (!S_ISREG(info.st_mode)) {
        outcome.kind = kindOf(info.st_mode);
        return outcome;
    }
    // Without blocking, in case the path changed kind since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        outcome.error = errno;
        return outcome;
    }
    if (::fstat(fd, &info) != 0) {
        outcome.error = errno;
        ::close(fd);
        return outcome;
    }
    if (!S_ISREG(info.st_mode)) {
        outcome.kind = kindOf(info.st_mode);
        ::close(fd);
        return outcome;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        outcome.tooLarge = true;
        ::close(fd);
        return outcome;
    }
    std::string content;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            outcome.error = errno;
            ::close(fd);
            return outcome;
        }
        if (n == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > limit) { // it grew while being read
            outcome.tooLarge = true;
            ::close(fd);
            return outcome;
        }
    }
    ::close(fd);
    outcome.text = std::move(content);
    return outcome;
}

// The file a chain of symbolic links ends at (the path itself when it is no link), so that a
// save replaces the target and the link stays; empty for a loop.
fs::path throughLinks(const fs::path& path) {
    fs::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) {
            return at;
        }
        const fs::path target = fs::read_symlink(at, error);
        if (error) {
            return at;
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return {};
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string formatSettings(const SettingsMap& values) {
    std::string out(header);
    for (const auto& [key, value] : values) {
        escape(key, out);
        out += '=';
        escape(value, out);
        out += '\n';
    }
    out += footer;
    return out;
}

Result<SettingsMap> parseSettings(std::string_view text) {
    if (text.substr(0, header.size()) != header) {
        return Failure{"not a settings file (unknown first line)"};
    }
    text.remove_prefix(header.size());
    SettingsMap values;
    std::size_t lineNumber = 1;
    while (true) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return Failure{"the file is cut off at line " + std::to_string(lineNumber)};
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line == footer.substr(0, footer.size() - 1)) {
            if (!text.empty()) {
                return Failure{"text after the end line"};
            }
            return values;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Failure{"line " + std::to_string(lineNumber) + " has no '='"};
        }
        std::optional<std::string> key = unescape(line.substr(0, equals));
        std::optional<std::string> value = unescape(line.substr(equals + 1));
        if (!key || !value) {
            return Failure{"line " + std::to_string(lineNumber) +
                           " has a bad escape or a bare control character"};
        }
        if (!values.emplace(std::move(*key), std::move(*value)).second) {
            return Failure{"line " + std::to_string(lineNumber) + " repeats a key"};
        }
    }
}

SettingsStore::SettingsStore(fs::path file) : path_(std::move(file)) {
    file_ = throughLinks(path_);
    if (file_.empty()) {
        read_ = Failure{path_.string() +
                        " is a loop of symbolic links; it is left alone and nothing is saved"};
        logWrite(LogPriority::Error, logTag, read_.error());
        return;
    }
    load();
}

SettingsStore::~SettingsStore() {
    if (!unsaved_ || !read_) {
        return; // nothing to save, or nothing may be saved (already reported)
    }
    const Status saved = flush();
    if (!saved) {
        logWrite(LogPriority::Error, logTag, saved.error());
    }
}

fs::path SettingsStore::defaultPath(std::string_view appName) {
    fs::path home;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) {
        home = xdg;
    } else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
        home = fs::path(user) / ".local" / "share";
    } else {
        home = fs::path(".local") / "share";
    }
    return home / fs::path(appName) / "settings.txt";
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string(defaultValue) : it->second;
}

bool SettingsStore::put(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (it->second != value) {
        it->second = value;
    } else {
        return false;
    }
    unsaved_ = true;
    return true;
}

Status SettingsStore::setString(std::string_view key, std::string_view value) {
    (void)put(key, value);
    return deferred_ ? Status{} : saveUnsaved();
}

Status SettingsStore::setStrings(
    std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    for (const auto& [key, value] : values) {
        (void)put(key, value);
    }
    return deferred_ ? Status{} : saveUnsaved();
}

void SettingsStore::setDeferred(bool deferred) {
    deferred_ = deferred;
    if (!deferred_) {
        (void)saveUnsaved();
    }
}

Status SettingsStore::saveUnsaved() {
    if (!unsaved_) {
        return {};
    }
    if (!read_) {
        return flush(); // refused; the unreadable file was reported once, when it was read
    }
    Status saved = flush();
    if (!saved) {
        logWrite(LogPriority::Error, logTag, saved.error());
    }
    return saved;
}

std::string SettingsStore::name() const {
    return file_ == path_ ? path_.string() : path_.string() + " (a link to " + file_.string() + ")";
}

void SettingsStore::load() {
    const ReadOutcome read = readRegular(file_, kLargestFile);
    if (read.kind != nullptr) {
        read_ = Failure{name() + " cannot be read (it is " + std::string(read.kind) +
                        ", not a regular file); it is left alone and nothing is saved"};
        logWrite(LogPriority::Error, logTag, read_.error());
        return;
    }
    if (read.tooLarge) {
        read_ = Failure{name() + " is larger than " + std::to_string(kLargestFile / 1024) +
                        " KiB, too large for settings; it is left in place and nothing is "
                        "saved over it"};
        logWrite(LogPriority::Error, logTag, read_.error());
        return;
    }
    if (!read.text) {
        if (read.error == ENOENT || read.error == ENOTDIR) {
            return; // first run
        }
        // The file may be whole; the next launch gets another chance to read it.
        read_ = Failure{name() + " cannot be read (" + errnoText(read.error) +
                        "); it is left in place and nothing is saved over it"};
        logWrite(LogPriority::Error, logTag, read_.error());
        return;
    }
    Result<SettingsMap> parsed = parseSettings(*read.text);
    if (parsed) {
        values_ = std::move(parsed).value();
        return;
    }
    std::string message =
        name() + " is damaged (" + parsed.error() + "); starting with no settings";
    std::string aside;
    if (const Status moved = putAside(aside, true); moved) {
        message += "; the old file is kept as " + aside;
    } else {
        // Saving would destroy the only copy: keep it in place and refuse to save.
        read_ = Failure{name() + " is damaged and " + moved.error() + "; nothing is saved over it"};
        message += "; " + moved.error() + ", so nothing is saved over it";
    }
    logWrite(LogPriority::Warn, logTag, message);
}

Status SettingsStore::keepCopyAside(std::string& aside) const {
    if (!read_) {
        return read_;
    }
    return putAside(aside, false);
}

Status SettingsStore::putAside(std::string& aside, bool move) const {
    constexpr int attempts = 1000;
    for (int n = 0; n < attempts; ++n) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about the sum.
        aside = file_.string();
        aside += ".corrupt";
        if (n > 0) {
            aside += '.';
            aside += std::to_string(n);
        }
        // A hard link never replaces an existing name; where links are not supported, a rename
        // (or a copy) to a name that is free a moment before does.
        if (::link(file_.c_str(), aside.c_str()) == 0) {
            if (move) {
                ::unlink(file_.c_str());
            }
            return {};
        }
        const int linkError = errno;
        if (linkError == EEXIST) {
            continue;
        }
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) {
            continue;
        }
        if (errno == ENOENT) {
            if (move && ::rename(file_.c_str(), aside.c_str()) == 0) {
                return {};
            }
            std::error_code copied;
            if (!move && fs::copy_file(file_, aside, copied)) {
                return {};
            }
        }
        return Failure{"could not be moved aside (" + errnoText(linkError) + ")"};
    }
    return Failure{"could not be moved aside (" + std::to_string(attempts) +
                   " damaged copies are kept already)"};
}

Status SettingsStore::flush() {
    if (!read_) {
        return Failure{path_.string() +
                       " not saved: it could not be read at launch, and saving would replace it"};
    }
    const std::string text = formatSettings(values_);
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    // The file's own folder only, as mkdir makes it: a folder above it that is missing (a home
    // that does not exist) is not the game's to make.
    std::error_code ec;
    fs::create_directory(folder, ec);
    if (ec) {
        return Failure{name() + " not saved: cannot create " + folder.string() + " (" +
                       ec.message() + ")"};
    }
    // Only a regular file (or nothing) is ever replaced; the kind may have changed since launch.
    mode_t mode = 0644;
    struct stat info {};
    if (::lstat(file_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return Failure{name() + " not saved: it is " + kindOf(info.st_mode) +
                           " now, not a regular file"};
        }
        mode = info.st_mode & 0777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // The game must read its own file back whatever the mask says (emscripten's libc starts
        // with a mask of 0777, which would leave a file nobody may read).
        mode = (mode & ~mask) | S_IRUSR | S_IWUSR;
    }
    // A temporary of this save's own: another process saving at the same time has its own, and
    // a temporary left by a killed process (or anything else by that name) is in nobody's way.
    std::string temporary = file_.string() + ".XXXXXX.tmp";
    const int fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        return Failure{name() + " not saved: cannot create a temporary file beside it (" +
                       errnoText(errno) + ")"};
    }
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return Failure{name() + " not saved: cannot write " + temporary + " (" + errnoText(error) +
                       ")"};
    }
    if (::rename(temporary.c_str(), file_.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return Failure{name() + " not saved: cannot replace it (" + errnoText(renameError) + ")"};
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        const int syncError = errno;
        if (dir >= 0) {
            ::close(dir);
        }
        return Failure{name() + " was written but its folder not synced (" + errnoText(syncError) +
                       ")"};
    }
    ::close(dir);
    unsaved_ = false;
    return {};
}

} // namespace engine
