// The session, the scripted player, and the replay cut at the game over.
#include "tests/server/PlayedGame.hpp"

#include <optional>

#include "drive/ScriptedPlayer.hpp"
#include "tools/sim/Session.hpp"

namespace boardtest {

PlayedGame playGame(std::int64_t seed, const std::string& answers,
                    const std::filesystem::path& scratch, double think, int games) {
    sim::SessionConfig config;
    config.resources = KRODWELL_RESOURCE_DIR;
    config.settings = scratch / ("played-" + std::to_string(seed) + answers + ".txt");
    config.seed = seed;
    std::filesystem::remove(config.settings);
    sim::Session session(config);
    std::optional<int> score;
    double at = 0;
    int over = 0;
    session.onEvent = [&](const drive::Event& e) {
        if (e.kind == drive::Event::Kind::GameOver && ++over == games) {
            score = e.number;
            at = session.time();
        }
    };
    if (!session.launch()) {
        return {};
    }
    std::string script = answers;
    script.resize(400, 'W');
    const std::vector<drive::PopupChoice> retries(static_cast<std::size_t>(games - 1),
                                                  drive::PopupChoice::Retry);
    drive::ScriptedPlayer player(session.run(), {script, think, retries, {}});
    while (!score && session.time() < 7200) {
        session.frame(player.nextFrame());
    }
    return {drive::formatReplay(session.run().replay()), score.value_or(-1), at,
            session.run().lastSeed()};
}

} // namespace boardtest
