#pragma once
// The audio service: plays of audio sources and the global listener volume. The headless backend
// records each play; the real one (OpenAL) sounds them. The player's master volume scales the
// listener's (which the game sets to 0 and 1 as it pauses), and the music volume scales every
// source marked as music, also while it plays.

#include <cstddef>
#include <deque>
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
    // A new volume for the clip that `source` plays now, if any.
    virtual void setVolume(const void* source, float volume) = 0;
};

class AudioSystem {
  public:
    void setBackend(AudioBackend* backend) { backend_ = backend; }

    // Clip lengths in seconds (clips made in code register theirs); unknown clips last 1 s.
    void setClipLength(const std::string& clip, float seconds) { lengths_[clip] = seconds; }
    float clipLength(const std::string& clip) const;

    void play(const std::string& object, const std::string& clip, float volume, bool loop, const void* source,
              double now, bool music = false);
    void stop(const void* source);
    // The latest plays, oldest first: at most kRecentPlays, so that a long game keeps no growing record.
    static constexpr std::size_t kRecentPlays = 256;
    const std::deque<AudioPlay>& plays() const { return plays_; }
    // Every play of the run.
    std::size_t playsSoFar() const { return playsSoFar_; }

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    // The player's volumes, 0 to 1 (1 until set).
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    void setMusicVolume(float volume);
    // What the output hears: the listener's volume under the master volume.
    float outputVolume() const { return listenerVolume_ * masterVolume_; }
    // The volume a source's clip plays at: its own, under the music volume for music.
    float sourceVolume(float volume, bool music) const { return music ? volume * musicVolume_ : volume; }

  private:
    AudioBackend* backend_ = nullptr;
    std::map<std::string, float> lengths_;
    std::deque<AudioPlay> plays_;
    std::size_t playsSoFar_ = 0;
    float listenerVolume_ = 1;
    float masterVolume_ = 1;
    float musicVolume_ = 1;
    std::map<const void*, float> music_;  // music sources that play, by their own volume
};

}  // namespace engine
