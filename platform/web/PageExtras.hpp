// What the page adds to the phone's game, as the desktop host does (drive/Extras): answers typed
// by their value, the sounds (emscripten's OpenAL over WebAudio), the help and pause cards and
// the new-best ribbon. The settings they change (sound, help_seen) are written back to the
// browser at once.
#pragma once

#include <filesystem>

#include "drive/Extras.hpp"
#include "platform/audio/SoundPlayer.hpp"

namespace web {

class WebStorage;

class PageExtras {
public:
    // `sounds`: the folder of the cues' wave files.
    PageExtras(drive::GameRun& run, WebStorage& storage, const std::filesystem::path& sounds);

    // After the launch; a scripted game gets no first-run card.
    void launched(bool firstRunCard);
    void key(drive::HostKey key);
    // The page went out of sight: the game pauses, and stays so until a click or a key.
    void hidden() { extras_.focusLost(); }
    // The window's shape: on a phone or a tablet (a coarse pointer) held sideways the game asks
    // to be turned upright.
    void windowShape(bool landscape);
    // While the help or pause card is up the game is not ticked, nor is a script asked.
    [[nodiscard]] bool cardUp() const { return extras_.cardUp(); }
    // The cards and the Enter cap speak to the input used last: a finger, or a mouse or a key
    // (at first, to a coarse pointer: a phone or a tablet).
    void frame(const drive::FrameInput& input);
    [[nodiscard]] const drive::Extras& extras() const { return extras_; }

private:
    // Writes the settings back when the sound was switched or the help card seen.
    void keepSettings();

    drive::Extras extras_;
    audio::SoundPlayer sounds_;
    WebStorage& storage_;
    bool soundOn_ = true;
    bool helpUp_ = false;
};

} // namespace web
