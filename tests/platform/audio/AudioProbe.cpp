// Opens the sound player once and says whether it found a device: the program the quiet test
// runs with a sound card that cannot open, to read what reaches standard error.
#include <cstdio>

#include "platform/audio/SoundPlayer.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_probe SOUNDS_FOLDER\n");
        return 2;
    }
    const audio::SoundPlayer player(argv[1]);
    std::printf("%s\n", player.usable() ? "usable" : "silent");
    return 0;
}
