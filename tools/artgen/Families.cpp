#include "tools/artgen/Families.hpp"

namespace artgen {

const std::vector<Family>& families() {
    // Backgrounds: the small family is shown at 0.95 around (150, 250) on 320x480 and at 0.95
    // on 240x320, so it needs 358x526 at least; the large one fills 720x1280 at scale 1.
    // Ground lines put the apple's foot (68 units below its centre) on the grass: at y 240 on
    // 320x480 and at y 650 on 720x1280 (400 on 480x800 at 0.7).
    static const std::vector<Family> all = {
        Family{
            .folder = "480X320_KT",
            .sheetPrefix = "480X320",
            .answerButton = {159, 90},
            .scoresButton = {256, 66},
            .playButton = {175, 85},
            .socialButton = {70, 70},
            .retryButton = {112, 82},
            .closeButton = {55, 55},
            .scoreBoard = {193, 65},
            .cup = {44, 50},
            .questionBg = {320, 280},
            .boardTop = 80,
            .boardBottom = 60,
            .popup = {278, 324},
            .background = {360, 540},
            .groundLine = 229,
            .creatureScale = 0.43,
            .appleToWorm = 52,
            .biteShift = 4,
        },
        Family{
            .folder = "1280X720_KT",
            .sheetPrefix = "1280X720",
            .answerButton = {317, 180},
            .scoresButton = {511, 132},
            .playButton = {345, 164},
            .socialButton = {150, 150},
            .retryButton = {229, 164},
            .closeButton = {150, 150},
            .scoreBoard = {351, 117},
            .cup = {92, 100},
            .questionBg = {720, 400},
            .boardTop = 76,
            .boardBottom = 76,
            .popup = {552, 644},
            .background = {720, 1280},
            .groundLine = 578,
            .creatureScale = 1.0,
            .appleToWorm = 100,
            .biteShift = 10,
        },
    };
    return all;
}

} // namespace artgen
