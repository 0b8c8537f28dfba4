#pragma once
// A sound on a scene object: `Play` starts its clip from the beginning (restarting it if playing).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioSource : public Component {
  public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool music = false;  // under the player's music volume
    int playCount = 0;   // how many times it was started in this run

    void Play();
    void Stop();
    bool isPlaying() const;

    void awake() override;
    void onDisable() override;
    static void reflect(TypeBuilder<AudioSource>& b);

  private:
    double startedAt_ = -1;
};

}  // namespace engine
