#include "platform/web/PageView.hpp"

#include <optional>
#include <vector>

#include "drive/Extras.hpp"
#include "drive/GameView.hpp"
#include "drive/HostCards.hpp"
#include "drive/Json.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"

namespace web {

std::string pageView(const engine::SceneRunner& runner, const drive::HostCards& cards,
                     const drive::Extras* extras) {
    std::string scores = "[";
    for (const std::string& line : cards.scoresText()) {
        scores += (scores.size() > 1 ? ", " : "") + drive::jsonString(line);
    }
    std::string menu = "[";
    if (const Main* shown = drive::runningMenu(runner)) {
        for (int n = 0; drive::nthButton(*shown, n) != nullptr; ++n) {
            const std::optional<engine::Vec2> at =
                drive::tapPoint(runner, *drive::nthButton(*shown, n), *shown);
            menu += n > 0 ? ", " : "";
            menu += at ? "[" + drive::jsonNumber(at->x) + ", " + drive::jsonNumber(at->y) + "]"
                       : "null";
        }
    }
    drive::JsonObject view;
    view.addRaw("scores", scores + "]").addRaw("menu", menu + "]");
    if (extras != nullptr) {
        view.add("card", extras->cardShown())
            .addRaw("enterHint", extras->enterHintShown() ? "true" : "false");
    }
    return view.str();
}

} // namespace web
