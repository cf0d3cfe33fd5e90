// Frames of 1/60 s until the script is done.
#include "tools/sim/ScriptedPlayer.hpp"

namespace sim {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A run that nothing ends stops here (virtual seconds).
constexpr double kLongestRun = 2.0 * 86400.0;

} // namespace

drive::Script scriptOf(const SimOptions& options) {
    return {options.answers, options.think, options.thens, options.backs};
}

ScriptedPlayer::ScriptedPlayer(Session& session, SimOptions options)
    : session_(session), options_(std::move(options)) {
    session_.host().play(scriptOf(options_));
}

void ScriptedPlayer::run() {
    constexpr double slack = drive::ScriptedPlayer::kSlack;
    drive::GameHost& host = session_.host();
    while (!session_.finished()) {
        const double now = session_.time();
        while (dumps_ < options_.dumps.size() && options_.dumps[dumps_] <= now + slack) {
            session_.dumpScene();
            ++dumps_;
        }
        if ((options_.until && now + slack >= *options_.until) || now >= kLongestRun) {
            break;
        }
        drive::FrameInput input;
        input.dt = kFrame;
        (void)host.frame(input);
        // The host asked the script what it saw in this frame.
        if (host.scriptAtRest() && dumps_ >= options_.dumps.size()) {
            break;
        }
    }
    session_.finish();
}

} // namespace sim
