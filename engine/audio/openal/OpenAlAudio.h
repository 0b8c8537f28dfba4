#pragma once
// The audio service's real backend (OpenAL Soft): the clips made in code, one source per audio
// source that plays, the listener's gain as the global volume. With no sound device the game runs
// silently and says so once in the log. The loopback device mixes on request instead of to a
// sound card, so tests can hear what would play.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace engine {

class Log;

class OpenAlAudio : public AudioBackend {
  public:
    enum class Device { Default, Loopback };
    static constexpr int kLoopbackRate = 44100;

    OpenAlAudio(Log& log, Device device = Device::Default);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    bool available() const { return context_ != nullptr; }

    void play(const std::string& clip, float volume, bool loop, const void* source) override;
    void stop(const void* source) override;
    void setListenerVolume(float volume) override;
    void setVolume(const void* source, float volume) override;
    // Silences everything and forgets the sources (their owners are going away).
    void stopAll();
    // Loopback device only: the next `frames` samples of the mix, mono.
    std::vector<std::int16_t> render(int frames);

  private:
    ALuint sourceFor(const void* owner);

    Log& log_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    std::map<std::string, ALuint> buffers_;
    std::map<const void*, ALuint> sources_;
    std::vector<ALuint> spare_;
    std::set<std::string> unknownClips_;
};

}  // namespace engine
