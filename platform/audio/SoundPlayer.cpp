// One OpenAL context, a buffer per effect and a few sources used in turn.
#include "platform/audio/SoundPlayer.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/core/Log.hpp"
#include "platform/audio/WaveFile.hpp"

namespace audio {

namespace {

// Loads a folder of WAVE files into OpenAL buffers once, at construction, and plays them by name
// on a small set of sources. Each file goes through parseWave, and its format picks the OpenAL
// sample layout. context_ is set only when the device has fully started; play and the destructor
// test it, so a silent player needs no other handling.
constexpr const char* kTag = "audio";
// Effects overlap at most this much (a bite, the game over and a press at once).
constexpr int kVoices = 6;

ALenum formatOf(const WaveSound& sound) {
    if (sound.channels == 1) {
        return sound.bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    }
    return sound.bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

#ifndef __EMSCRIPTEN__
// ALSA's error lines, dropped.
void dropAlsaLine(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                  const char* /*format*/, ...) {}

// Without a sound card ALSA and OpenAL Soft print their own lines (nine of them) before the game's
// one; they are kept quiet unless KRODWELL_AUDIO_LOG is set. ALSA is reached through the library
// OpenAL Soft itself loads, so the build needs nothing more.
void quietenAudioLibraries() {
    if (std::getenv("KRODWELL_AUDIO_LOG") != nullptr) {
        return;
    }
    (void)::setenv("ALSOFT_LOGLEVEL", "0", 0); // one that is set is the player's own
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Kept loaded: the handler stays set for as long as the process runs.
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
        if (void* set = ::dlsym(alsa, "snd_lib_error_set_handler")) {
            (void)reinterpret_cast<SetHandler>(set)(&dropAlsaLine);
        }
    }
}
#else
void quietenAudioLibraries() {}
#endif

} // namespace

SoundPlayer::SoundPlayer(const std::filesystem::path& folder) {
    quietenAudioLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        engine::logWrite(engine::LogPriority::Warn, kTag, "no audio device: the game plays silent");
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        engine::logWrite(engine::LogPriority::Warn, kTag,
                         "the audio device did not start: the game plays silent");
        return;
    }
    device_ = device;
    context_ = context;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".wav") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const auto sound = parseWave(bytes);
        if (!sound) {
            engine::logFormat(engine::LogPriority::Warn, kTag, "%s: %s", entry.path().c_str(),
                              sound.error().c_str());
            continue;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, formatOf(*sound), sound->samples.data(),
                     static_cast<ALsizei>(sound->samples.size()), sound->rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            continue;
        }
        buffers_[entry.path().stem().string()] = buffer;
    }
    if (error) {
        engine::logFormat(engine::LogPriority::Warn, kTag, "no sounds in %s: %s", folder.c_str(),
                          error.message().c_str());
    }
    voices_.resize(kVoices);
    alGenSources(kVoices, voices_.data());
    if (alGetError() != AL_NO_ERROR) {
        voices_.clear();
    }
}

SoundPlayer::~SoundPlayer() {
    if (context_ == nullptr) {
        return;
    }
    if (!voices_.empty()) {
        // Order matters: a buffer still attached to a source cannot be deleted, so sources go
        // first, then buffers, the context once it is no longer current, and the device last.
        alSourceStopv(static_cast<ALsizei>(voices_.size()), voices_.data());
        alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    }
    for (const auto& [name, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void SoundPlayer::play(const std::string& name) {
    const auto found = buffers_.find(name);
    if (context_ == nullptr || voices_.empty() || found == buffers_.end()) {
        return;
    }
    // A free voice if there is one, else the one whose turn it is.
    std::size_t voice = nextVoice_;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        ALint state = 0;
        alGetSourcei(voices_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            voice = i;
            break;
        }
    }
    // The turn moves on from the voice really used: after voice 5 of 6, (5 + 1) % 6 brings it back
    // to 0.
    nextVoice_ = (voice + 1) % voices_.size();
    const ALuint source = voices_[voice];
    // A source that is playing does not accept a new buffer, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(found->second));
    alSourcePlay(source);
}

} // namespace audio
