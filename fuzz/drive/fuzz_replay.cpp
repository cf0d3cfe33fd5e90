// Any bytes as a replay file, and the same bytes as a recipe: a well-formed replay built from
// them and written line by line, then, when the first byte says so, damaged once (a word swapped
// for a near miss such as a leading zero, a sign or a bound and one past it; a line dropped; a line
// repeated elsewhere). Most recipes thus get through the header and the frames to the checks:
// whatever reads must keep to the reader's bounds and write back to a text that reads the same, an
// undamaged recipe must read back as built, and every refusal names the file.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "drive/Replay.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s\n--- input ---\n%.*s\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    std::uint8_t next() {
        return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0;
    }
    int next16() {
        const int high = next();
        return high << 8 | next();
    }
    std::uint32_t next32() {
        std::uint32_t value = 0;
        for (int n = 0; n < 4; ++n) {
            value = value << 8 | next();
        }
        return value;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::string shortest(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), error == std::errc{} ? end : buffer.data());
}

using Line = std::vector<std::string>;

// A replay within every bound, and its lines as the writer puts them.
drive::Replay build(Bytes& in, std::vector<Line>& lines) {
    drive::Replay replay;
    replay.width = 1 + in.next16() % drive::kReplayLargestWindow;
    replay.height = 1 + in.next16() % drive::kReplayLargestWindow;
    const std::int64_t seed = in.next32();
    replay.seed = seed * (1 + in.next() % 2);
    replay.best = std::to_string(in.next32() % 2147483648u);
    const std::size_t frames = in.next() % 12;
    lines.push_back({"krodwell-replay", std::to_string(drive::kReplayVersion)});
    lines.push_back({"window", std::to_string(replay.width), std::to_string(replay.height)});
    lines.push_back({"seed", std::to_string(replay.seed)});
    lines.push_back({"best", replay.best});
    lines.push_back({"frames", std::to_string(frames)});
    constexpr std::array<double, 6> steps = {0.0, 1.0 / 60, 1.0 / 30, 1.0 / 120, 0.05, 0.1};
    constexpr std::array<const char*, 4> phases = {"began", "moved", "ended", "cancelled"};
    for (std::size_t n = 1; n <= frames; ++n) {
        const std::uint8_t shape = in.next();
        drive::FrameInput frame;
        frame.dt = shape % 8 < steps.size() ? steps[shape % 8] : in.next() / 255.0 * 0.1;
        lines.push_back({"frame", std::to_string(n), shortest(frame.dt)});
        for (int touches = shape / 8 % 4; touches > 0; --touches) {
            const std::uint8_t phase = in.next();
            // From one window size to the left (or below) to two to the right (or above).
            const auto near = [&](int size) {
                return static_cast<float>(-size + in.next() / 255.0 * 3.0 * size);
            };
            const engine::Vec2 point{near(replay.width), near(replay.height)};
            const int id = phase / 4 % 3 == 2 ? in.next() * 1000 / 255 : phase / 4 % 3;
            frame.touches.push_back({static_cast<engine::TouchPhase>(phase % 4), id, point});
            lines.push_back({"touch", std::to_string(n), phases[phase % 4], std::to_string(id),
                             shortest(point.x), shortest(point.y)});
        }
        frame.back = shape >= 128;
        if (frame.back) {
            lines.push_back({"back", std::to_string(n)});
        }
        replay.frames.push_back(frame);
    }
    lines.push_back({"end"});
    return replay;
}

constexpr std::array<std::string_view, 30> kNearMisses = {
    "",     "0",          "-0",      "00",           "007",        "+1",
    "-1",   "1e3",        "0x10",    "nan",          "inf",        "-inf",
    "1.",   ".5",         "0.1",     "0.1000000001", "2147483647", "2147483648",
    "1001", "1000",       "16384",   "16385",        "9999999999", "10000000000",
    "1 1",  "4294967296", "-1e-320", "began",        "end",        "krodwell-replay"};

void damage(Bytes& in, std::vector<Line>& lines) {
    const std::uint8_t how = in.next();
    const std::size_t at = in.next() % lines.size();
    const std::size_t other = in.next() % lines.size();
    switch (how % 4) {
    case 0:
    case 1: {
        Line& line = lines[at];
        line[in.next() % line.size()] = kNearMisses[in.next() % kNearMisses.size()];
        break;
    }
    case 2:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    default:
        const Line copy = lines[other];
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), copy);
        break;
    }
}

std::string join(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        for (std::size_t n = 0; n < line.size(); ++n) {
            text += (n > 0 ? " " : "") + line[n];
        }
        text += '\n';
    }
    return text;
}

bool canonicalWhole(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos &&
           (text.size() == 1 || text[0] != '0');
}

// What the reader promises of everything it takes.
bool withinBounds(const drive::Replay& r) {
    const auto inside = [](double v, double low, double high) {
        return std::isfinite(v) && v >= low && v <= high;
    };
    if (r.width < 1 || r.width > drive::kReplayLargestWindow || r.height < 1 ||
        r.height > drive::kReplayLargestWindow || r.seed < 0 ||
        r.seed > drive::kReplayLargestSeed || !canonicalWhole(r.best) || r.best.size() > 10 ||
        std::stoll(r.best) > 2147483647 || r.frames.size() > drive::kReplayMostFrames) {
        return false;
    }
    for (const drive::FrameInput& frame : r.frames) {
        if (!inside(frame.dt, 0.0, drive::kReplayLongestStep) ||
            frame.touches.size() > drive::kReplayMostTouchesInAFrame) {
            return false;
        }
        for (const drive::TouchInput& touch : frame.touches) {
            if (touch.id < 0 || touch.id > drive::kReplayLargestTouchId ||
                !inside(touch.window.x, -r.width, 2.0 * r.width) ||
                !inside(touch.window.y, -r.height, 2.0 * r.height)) {
                return false;
            }
        }
    }
    return true;
}

// `built`: what an undamaged recipe was built as, or null.
void read(const std::string& text, const drive::Replay* built) {
    const auto replay = drive::parseReplay(text, "fuzz.replay");
    if (replay) {
        if (!withinBounds(*replay)) {
            fail("a replay beyond the reader's bounds was taken", text);
        }
        const auto again = drive::parseReplay(drive::formatReplay(*replay), "again.replay");
        if (!again || !(*again == *replay)) {
            fail("what was read does not read back the same", text);
        }
        if (built && !(*replay == *built)) {
            fail("a well-formed replay read back as something else", text);
        }
    } else {
        if (built) {
            fail(("a well-formed replay was refused: " + replay.error()).c_str(), text);
        }
        if (replay.error().rfind("fuzz.replay", 0) != 0) {
            fail("a refusal that does not name the file", text);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    read(std::string(bytes), nullptr);

    Bytes recipe(bytes);
    const std::uint8_t plan = recipe.next();
    std::vector<Line> lines;
    const drive::Replay built = build(recipe, lines);
    const bool intact = plan < 192; // one recipe in four is damaged
    if (!intact) {
        damage(recipe, lines);
    }
    read(join(lines), intact ? &built : nullptr);
    return 0;
}
