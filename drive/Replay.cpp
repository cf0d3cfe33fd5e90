// Writing and reading replay files; the reader trusts nothing in them.
#include "drive/Replay.hpp"

#include "engine/core/FileWrite.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/Arguments.hpp"
#include "engine/core/NumberText.hpp"

namespace drive {

namespace {

constexpr std::array<std::string_view, 4> kPhaseNames = {"began", "moved", "ended", "cancelled"};
// A line longer than this is not one of ours.
constexpr std::size_t kLongestLine = 256;
// Best scores are whole numbers of at most ten digits, as the game writes them.
constexpr std::size_t kLongestScore = 10;

// Shortest text that reads back to the same double.
std::string exact(double value) {
    return engine::shortestText(value);
}

std::string_view phaseName(engine::TouchPhase phase) {
    return kPhaseNames[static_cast<std::size_t>(phase)];
}

// The longest file of the longest replay the reader takes, and a little more.
constexpr std::uint64_t kLargestFile = 1ull << 30;

// A byte string as an error message shows it: printable ASCII as it is, anything else (a
// terminal's control bytes, say) as \xHH, and at most as much of it as any message quotes.
std::string shown(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text.substr(0, engine::cli::kShownBytes)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    if (text.size() > engine::cli::kShownBytes) {
        out += "...";
    }
    return out;
}

// Where the lines come from: a text in memory, or a file read as it goes.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its newline, valid until the next call; false at the end (or on
    // a fault). A line longer than kLongestLine may come cut after kLongestLine + 1 bytes.
    virtual bool next(std::string_view& line) = 0;
    // Why the lines stopped early, if they did.
    [[nodiscard]] virtual std::optional<std::string> fault() const { return std::nullopt; }
};

class TextLines final : public LineSource {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) override {
        if (at_ >= text_.size()) {
            return false;
        }
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Reads no more than a line's worth at a time and no more than the largest replay in all,
// whatever the file is: a pipe, /dev/zero, a folder.
class FileLines final : public LineSource {
public:
    explicit FileLines(std::FILE* file) : file_(file) {}
    bool next(std::string_view& line) override {
        line_.clear();
        bool any = false;
        for (int c = std::getc(file_); c != EOF; c = std::getc(file_)) {
            if (++bytes_ > kLargestFile) {
                fault_ = "longer than the largest replay (" + std::to_string(kLargestFile >> 20) +
                         " MiB)";
                return false;
            }
            any = true;
            if (c == '\n') {
                break;
            }
            line_ += static_cast<char>(c);
            if (line_.size() > kLongestLine) {
                break; // the reader refuses it; the rest is never read
            }
        }
        if (!any && std::ferror(file_)) {
            fault_ = std::string("cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        line = line_;
        return any;
    }
    [[nodiscard]] std::optional<std::string> fault() const override { return fault_; }

private:
    std::FILE* file_;
    std::string line_;
    std::uint64_t bytes_ = 0;
    std::optional<std::string> fault_;
};

// Reads a source's lines one at a time and says where a fault is.
class LineReader {
public:
    LineReader(LineSource& source, std::string_view name) : source_(source), name_(name) {}

    // False at the end of the text, or when it cannot be read further (see failure()).
    bool next() {
        if (!source_.next(line_)) {
            return false;
        }
        ++number_;
        words_.clear();
        std::size_t i = 0;
        while (i < line_.size() && words_.size() <= kMostWords) {
            while (i < line_.size() && line_[i] == ' ') {
                ++i;
            }
            const std::size_t start = i;
            while (i < line_.size() && line_[i] != ' ') {
                ++i;
            }
            if (i > start) {
                words_.push_back(line_.substr(start, i - start));
            }
        }
        return true;
    }
    [[nodiscard]] std::string_view line() const { return line_; }
    [[nodiscard]] const std::vector<std::string_view>& words() const { return words_; }

    // What ended the lines early, at the line where it happened.
    [[nodiscard]] std::optional<engine::Failure> failure() const {
        if (const auto why = source_.fault()) {
            return engine::Failure{std::string(name_) + ":" + std::to_string(number_ + 1) + ": " +
                                   *why};
        }
        return std::nullopt;
    }
    // A fault of the current line, or nothing for a line that is not ours at all.
    [[nodiscard]] std::optional<engine::Failure> lineFault() const {
        if (line_.size() > kLongestLine) {
            return fault("line too long");
        }
        if (line_.find('\r') != std::string_view::npos) {
            return fault("a carriage return in the line: replay lines end with a newline alone "
                         "(was the file saved with CRLF line ends?)");
        }
        return std::nullopt;
    }

    [[nodiscard]] engine::Failure fault(const std::string& what) const {
        return engine::Failure{std::string(name_) + ":" + std::to_string(number_) + ": " + what};
    }
    [[nodiscard]] engine::Failure endFault(const std::string& what) const {
        return engine::Failure{std::string(name_) + ": " + what};
    }

    static constexpr std::size_t kMostWords = 6;

private:
    LineSource& source_;
    std::string_view name_;
    std::size_t number_ = 0;
    std::string_view line_;
    std::vector<std::string_view> words_;
};

// Digits only, as the writer puts them: no sign (so no "-0") and no leading zero.
std::optional<std::int64_t> whole(std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0') ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> decimal(std::string_view text, double low, double high) {
    if (text.empty() || text.size() > 40 ||
        text.find_first_not_of("0123456789.+-eE") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string formatReplay(const Replay& replay) {
    std::string out;
    out += "krodwell-replay " + std::to_string(kReplayVersion) + "\n";
    out += "window " + std::to_string(replay.width) + " " + std::to_string(replay.height) + "\n";
    out += "seed " + std::to_string(replay.seed) + "\n";
    out += "best " + replay.best + "\n";
    out += "frames " + std::to_string(replay.frames.size()) + "\n";
    std::size_t number = 0;
    for (const FrameInput& frame : replay.frames) {
        const std::string n = std::to_string(++number);
        out += "frame " + n + " " + exact(frame.dt) + "\n";
        for (const TouchInput& touch : frame.touches) {
            out += "touch " + n + " " + std::string(phaseName(touch.phase)) + " " +
                   std::to_string(touch.id) + " " + exact(touch.window.x) + " " +
                   exact(touch.window.y) + "\n";
        }
        if (frame.back) {
            out += "back " + n + "\n";
        }
    }
    out += "end\n";
    return out;
}

namespace {

engine::Result<Replay> parseLines(LineSource& source, std::string_view name) {
    LineReader in(source, name);
    Replay replay;
    // The header: each item once, in this order.
    constexpr std::array<std::string_view, 5> header = {"krodwell-replay", "window", "seed", "best",
                                                        "frames"};
    std::size_t declaredFrames = 0;
    for (const std::string_view item : header) {
        if (!in.next()) {
            if (auto failed = in.failure()) {
                return *failed;
            }
            return in.endFault("ends before its \"" + std::string(item) + "\" line");
        }
        if (auto bad = in.lineFault()) {
            return *bad;
        }
        const auto& w = in.words();
        if (w.empty() || w[0] != item) {
            return in.fault("expected a \"" + std::string(item) + "\" line");
        }
        const std::size_t wanted = item == "window" ? 3 : 2;
        if (w.size() != wanted) {
            return in.fault("\"" + std::string(item) + "\" wants " + std::to_string(wanted - 1) +
                            (wanted == 2 ? " value" : " values"));
        }
        if (item == "krodwell-replay") {
            if (w[1] != std::to_string(kReplayVersion)) {
                return in.fault("version " + shown(w[1]) + " is not known (this reads " +
                                std::to_string(kReplayVersion) + ")");
            }
        } else if (item == "window") {
            const auto width = whole(w[1], 1, kReplayLargestWindow);
            const auto height = whole(w[2], 1, kReplayLargestWindow);
            if (!width || !height) {
                return in.fault("the window wants two whole numbers of pixels from 1 to " +
                                std::to_string(kReplayLargestWindow));
            }
            replay.width = static_cast<int>(*width);
            replay.height = static_cast<int>(*height);
        } else if (item == "seed") {
            const auto seed = whole(w[1], 0, kReplayLargestSeed);
            if (!seed) {
                return in.fault("the seed wants a whole number of seconds from 0 to " +
                                std::to_string(kReplayLargestSeed));
            }
            replay.seed = *seed;
        } else if (item == "best") {
            if (!whole(w[1], 0, 2147483647) || w[1].size() > kLongestScore) {
                return in.fault("the best score wants a whole number from 0 to 2147483647");
            }
            replay.best = std::string(w[1]);
        } else {
            const auto frames = whole(w[1], 0, static_cast<std::int64_t>(kReplayMostFrames));
            if (!frames) {
                return in.fault("the frame count wants a whole number from 0 to " +
                                std::to_string(kReplayMostFrames));
            }
            declaredFrames = static_cast<std::size_t>(*frames);
        }
    }
    // Never more than the count, whatever the file says, and grown as lines come.
    replay.frames.reserve(std::min<std::size_t>(declaredFrames, 1 << 16));
    bool ended = false;
    while (in.next()) {
        if (auto bad = in.lineFault()) {
            return *bad;
        }
        const auto& w = in.words();
        if (ended) {
            return in.fault("nothing may follow \"end\"");
        }
        if (w.empty()) {
            return in.fault("empty line");
        }
        const std::string_view kind = w[0];
        const std::string current = std::to_string(replay.frames.size());
        if (kind == "end") {
            if (w.size() != 1) {
                return in.fault("\"end\" stands alone");
            }
            ended = true;
        } else if (kind == "frame") {
            if (w.size() != 3) {
                return in.fault("\"frame\" wants a frame number and a time step");
            }
            if (replay.frames.size() >= declaredFrames) {
                return in.fault("more frames than the " + std::to_string(declaredFrames) +
                                " declared");
            }
            const std::string expected = std::to_string(replay.frames.size() + 1);
            if (w[1] != expected) {
                return in.fault("frame " + shown(w[1]) + " out of order (expected " + expected +
                                ")");
            }
            const auto dt = decimal(w[2], 0.0, kReplayLongestStep);
            if (!dt) {
                return in.fault("the time step wants seconds from 0 to " +
                                exact(kReplayLongestStep));
            }
            FrameInput frame;
            frame.dt = *dt;
            replay.frames.push_back(std::move(frame));
        } else if (kind == "touch" || kind == "back") {
            if (replay.frames.empty()) {
                return in.fault("\"" + std::string(kind) + "\" before the first frame");
            }
            if (w.size() < 2 || w[1] != current) {
                // (std::string first: GCC 12 -O3 warns falsely about "literal" + string.)
                return in.fault(std::string("\"") + std::string(kind) + "\" must name its frame, " +
                                current);
            }
            FrameInput& frame = replay.frames.back();
            if (kind == "back") {
                if (w.size() != 2) {
                    return in.fault("\"back\" wants only its frame number");
                }
                if (frame.back) {
                    return in.fault("a second back key in frame " + current);
                }
                frame.back = true;
                continue;
            }
            if (w.size() != 6) {
                return in.fault("\"touch\" wants a frame, a phase, an id, x and y");
            }
            if (frame.back) {
                return in.fault("touches come before the back key of their frame");
            }
            if (frame.touches.size() >= kReplayMostTouchesInAFrame) {
                return in.fault("more than " + std::to_string(kReplayMostTouchesInAFrame) +
                                " touches in frame " + current);
            }
            const auto phase = std::find(kPhaseNames.begin(), kPhaseNames.end(), w[2]);
            if (phase == kPhaseNames.end()) {
                return in.fault("the phase wants began, moved, ended or cancelled");
            }
            const auto id = whole(w[3], 0, kReplayLargestTouchId);
            if (!id) {
                return in.fault("the touch id wants a whole number from 0 to " +
                                std::to_string(kReplayLargestTouchId));
            }
            // A dragged mouse may leave the window, but not by more than its size again.
            const auto x = decimal(w[4], -replay.width, 2.0 * replay.width);
            const auto y = decimal(w[5], -replay.height, 2.0 * replay.height);
            if (!x || !y) {
                return in.fault("the touch point wants finite pixels near the window");
            }
            frame.touches.push_back({static_cast<engine::TouchPhase>(phase - kPhaseNames.begin()),
                                     static_cast<int>(*id),
                                     {static_cast<float>(*x), static_cast<float>(*y)}});
        } else {
            return in.fault("unknown line \"" + shown(kind) + "\"");
        }
    }
    if (auto failed = in.failure()) {
        return *failed;
    }
    if (!ended) {
        return in.endFault("cut short: no \"end\" line after " +
                           std::to_string(replay.frames.size()) + " frames");
    }
    if (replay.frames.size() != declaredFrames) {
        return in.endFault(std::to_string(replay.frames.size()) + " frames where " +
                           std::to_string(declaredFrames) + " were declared");
    }
    return replay;
}

} // namespace

engine::Result<Replay> parseReplay(std::string_view text, std::string_view name) {
    TextLines lines(text);
    return parseLines(lines, name);
}

engine::Status writeReplayFile(const std::filesystem::path& file, const Replay& replay,
                               engine::SpecialFile special) {
    // Synced before it replaces the old replay and the folder after, as settings are.
    return engine::writeWholeFile(file, formatReplay(replay), true, special);
}

engine::Result<Replay> readReplayFile(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return engine::Failure{file.string() + ": cannot be read (" + std::strerror(errno) + ")"};
    }
    FileLines lines(in);
    engine::Result<Replay> replay = parseLines(lines, file.string());
    std::fclose(in);
    return replay;
}

} // namespace drive
