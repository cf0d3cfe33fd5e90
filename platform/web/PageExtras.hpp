// The page's side of what the hosts add to the phone's game (drive/Extras, in the page's
// drive::GameHost): the sounds (emscripten's OpenAL over WebAudio) and a phone's buzz, the cards'
// hints for the input used last, less motion when asked, the turn card of a phone held sideways.
// The settings the extras change (sound, help_seen) are written back to the browser at once.
#pragma once

#include <filesystem>

#include "drive/Extras.hpp"
#include "drive/GameHost.hpp"
#include "platform/audio/SoundPlayer.hpp"

namespace web {

class WebStorage;

class PageExtras {
public:
    // `host` has the extras and outlives this; `sounds`: the folder of the cues' wave files.
    // The cards and the Enter cap speak to the input used last: a finger, or a mouse or a key
    // (at first, to a coarse pointer: a phone or a tablet).
    PageExtras(drive::GameHost& host, WebStorage& storage, const std::filesystem::path& sounds);
    ~PageExtras();
    PageExtras(const PageExtras&) = delete;
    PageExtras& operator=(const PageExtras&) = delete;

    // After the host's launch.
    void launched();
    // The window's shape: on a phone or a tablet (a coarse pointer) held sideways the game asks
    // to be turned upright.
    void windowShape(bool landscape);
    // After each key and frame: writes the settings back when the sound was switched or the
    // help card seen.
    void keepSettings();

private:
    drive::GameHost& host_;
    drive::Extras& extras_;
    audio::SoundPlayer sounds_;
    WebStorage& storage_;
    bool soundOn_ = true;
    bool helpUp_ = false;
};

} // namespace web
