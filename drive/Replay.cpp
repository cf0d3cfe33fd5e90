// Writing and reading replay files; the reader trusts nothing in them.
#include "drive/Replay.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <unistd.h>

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

// Reads a text's lines one at a time and says where a fault is.
class LineReader {
public:
    LineReader(std::string_view text, std::string_view name) : text_(text), name_(name) {}

    // False at the end of the text.
    bool next() {
        if (at_ >= text_.size()) {
            return false;
        }
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        line_ = text_.substr(at_, end - at_);
        at_ = end + 1;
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

    [[nodiscard]] engine::Failure fault(const std::string& what) const {
        return engine::Failure{std::string(name_) + ":" + std::to_string(number_) + ": " + what};
    }
    [[nodiscard]] engine::Failure endFault(const std::string& what) const {
        return engine::Failure{std::string(name_) + ": " + what};
    }

    static constexpr std::size_t kMostWords = 6;

private:
    std::string_view text_;
    std::string_view name_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
    std::string_view line_;
    std::vector<std::string_view> words_;
};

std::optional<std::int64_t> whole(std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) {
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

engine::Result<Replay> parseReplay(std::string_view text, std::string_view name) {
    LineReader in(text, name);
    Replay replay;
    // The header: each item once, in this order.
    constexpr std::array<std::string_view, 5> header = {"krodwell-replay", "window", "seed", "best",
                                                        "frames"};
    std::size_t declaredFrames = 0;
    for (const std::string_view item : header) {
        if (!in.next()) {
            return in.endFault("ends before its \"" + std::string(item) + "\" line");
        }
        if (in.line().size() > kLongestLine) {
            return in.fault("line too long");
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
                return in.fault("version " + std::string(w[1]) + " is not known (this reads " +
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
        if (in.line().size() > kLongestLine) {
            return in.fault("line too long");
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
                return in.fault("frame " + std::string(w[1]) + " out of order (expected " +
                                expected + ")");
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
                return in.fault("\"" + std::string(kind) + "\" must name its frame, " + current);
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
            return in.fault("unknown line \"" + std::string(kind.substr(0, 32)) + "\"");
        }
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

engine::Status writeReplayFile(const std::filesystem::path& file, const Replay& replay) {
    const std::string text = formatReplay(replay);
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return engine::Failure{"cannot write " + temporary.string()};
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return engine::Failure{"cannot write " + file.string()};
    }
    return {};
}

engine::Result<Replay> readReplayFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return engine::Failure{file.string() + ": cannot be read"};
    }
    // The longest file of the longest replay the reader takes, and a little more.
    constexpr std::uintmax_t largest = 1ull << 30;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > largest) {
        return engine::Failure{file.string() + ": too large for a replay"};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return engine::Failure{file.string() + ": cannot be read"};
    }
    return parseReplay(text.str(), file.string());
}

} // namespace drive
