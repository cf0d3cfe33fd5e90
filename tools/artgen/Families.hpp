// The two art families: the small one for the 240x320 and 320x480 screens, the large one for
// 480x800 and 720x1280. Every size is the pixel size of a frame or picture in that family, chosen
// so the screens' layout tables place and scale it right.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct Extent {
    int width = 0;
    int height = 0;
};

struct Family {
    std::string folder;      // resource folder, e.g. "480X320_KT"
    std::string sheetPrefix; // sheet files are <prefix>_1.plist/.png and <prefix>_2.plist/.png

    // Buttons, at the sizes their layout records give.
    Extent answerButton;
    Extent scoresButton;
    Extent playButton;
    Extent socialButton; // like, comment, share
    Extent retryButton;
    Extent closeButton;

    Extent scoreBoard; // "topbg.png", behind a score label of the same size
    Extent cup;
    Extent questionBg; // fills the question panel
    // The chalkboard leaves these margins free at the top and bottom of the panel: the score
    // boards overlap its top and the apple stands close below it.
    double boardTop;
    double boardBottom;
    Extent popup;      // the pop-up's content size
    Extent background; // "bg.png" and "mainbg.png", covering the screen at the layout's scales
    double groundLine; // the creatures' ground in "bg.png", pixels from its bottom

    // The apple and the worm are drawn in units of the large family, scaled by this.
    double creatureScale;
    // From the apple's centre to the worm's centre when it arrives for its first bite, and the
    // step by which that point moves into the apple after every bite, in family pixels.
    double appleToWorm;
    double biteShift;
};

[[nodiscard]] const std::vector<Family>& families();

} // namespace artgen
