// Frames of 1/60 s until the script is done.
#include "tools/sim/ScriptedPlayer.hpp"

namespace sim {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A run that nothing ends stops here (virtual seconds).
constexpr double kLongestRun = 2.0 * 86400.0;

drive::Script scriptOf(const SimOptions& options) {
    return {options.answers, options.think, options.thens, options.backs};
}

} // namespace

ScriptedPlayer::ScriptedPlayer(Session& session, SimOptions options)
    : session_(session), options_(std::move(options)), player_(session.run(), scriptOf(options_)) {}

void ScriptedPlayer::run() {
    constexpr double slack = drive::ScriptedPlayer::kSlack;
    while (!session_.finished()) {
        const double now = session_.time();
        while (dumps_ < options_.dumps.size() && options_.dumps[dumps_] <= now + slack) {
            session_.dumpScene();
            ++dumps_;
        }
        if ((options_.until && now + slack >= *options_.until) || now >= kLongestRun) {
            break;
        }
        drive::FrameInput input = player_.nextFrame();
        input.dt = kFrame;
        session_.frame(input);
        if (!session_.finished()) {
            const bool rest = player_.atRest(); // it also notes what it saw in this frame
            if (rest && dumps_ >= options_.dumps.size()) {
                break;
            }
        }
    }
    session_.finish();
}

} // namespace sim
