#pragma once
// The audio service: plays of audio sources and the global listener volume. The headless backend
// records each play; the real one (OpenAL) sounds them.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AudioPlay {
    std::string object;
    std::string clip;
    double time;  // unscaled seconds since the run began
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(const std::string& clip, float volume, bool loop, const void* source) = 0;
    virtual void stop(const void* source) = 0;
    virtual void setListenerVolume(float volume) = 0;
};

class AudioSystem {
  public:
    void setBackend(AudioBackend* backend) { backend_ = backend; }

    // Clip lengths in seconds (clips made in code register theirs); unknown clips last 1 s.
    void setClipLength(const std::string& clip, float seconds) { lengths_[clip] = seconds; }
    float clipLength(const std::string& clip) const;

    void play(const std::string& object, const std::string& clip, float volume, bool loop, const void* source,
              double now);
    void stop(const void* source);
    const std::vector<AudioPlay>& plays() const { return plays_; }

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

  private:
    AudioBackend* backend_ = nullptr;
    std::map<std::string, float> lengths_;
    std::vector<AudioPlay> plays_;
    float listenerVolume_ = 1;
};

}  // namespace engine
