// Plays the game's short sound effects through OpenAL. Without a usable device (none, or it
// fails) it says so in one log line and plays nothing: a silent game, never a failure; the sound
// libraries' own lines are quiet unless KRODWELL_AUDIO_LOG is set. Engine thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audio {

class SoundPlayer {
public:
    // Opens the default device and loads every "NAME.wav" of the folder as the sound NAME. A
    // file that cannot be read is left out, with a line in the log.
    explicit SoundPlayer(const std::filesystem::path& folder);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the sound on a free voice (the oldest is cut short when all are busy); nothing
    // for an unknown name or without a device.
    void play(const std::string& name);
    [[nodiscard]] bool usable() const { return context_ != nullptr; }
    [[nodiscard]] std::size_t soundCount() const { return buffers_.size(); }

private:
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::map<std::string, unsigned> buffers_;
    std::vector<unsigned> voices_;
    std::size_t nextVoice_ = 0;
};

} // namespace audio
