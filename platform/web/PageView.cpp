/*
 * Joins two arrays into one JSON text: the card's lines, quoted, and a tap point for each button
 * of the running menu. Nothing is kept between calls, so each answer shows the state at that
 * moment.
 */
#include "platform/web/PageView.hpp"

#include <optional>
#include <vector>

#include "drive/GameView.hpp"
#include "drive/HostCards.hpp"
#include "drive/Json.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"

namespace web {

std::string pageView(const engine::SceneRunner& runner, const drive::HostCards& cards) {
    std::string scores = "[";
    for (const std::string& line : cards.scoresText()) {
        // Longer than the opening bracket means a line is already in.
        scores += (scores.size() > 1 ? ", " : "") + drive::jsonString(line);
    }
    std::string menu = "[";
    if (const Main* shown = drive::runningMenu(runner)) {
        // The first null marks the end of the buttons.
        for (int n = 0; drive::nthButton(*shown, n) != nullptr; ++n) {
            const std::optional<engine::Vec2> at =
                drive::tapPoint(runner, *drive::nthButton(*shown, n), *shown);
            menu += n > 0 ? ", " : "";
            menu += at ? "[" + drive::jsonNumber(at->x) + ", " + drive::jsonNumber(at->y) + "]"
                       : "null";
        }
    }
    return drive::JsonObject().addRaw("scores", scores + "]").addRaw("menu", menu + "]").str();
}

} // namespace web
