/*
 * Turns a component's settings into play and stop calls on the audio service, keyed by the
 * component's own address. Playing state is just the start time in unscaled seconds, with -1 for
 * stopped, so the playing query works from the clock and never asks the backend.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Play() {
    startedAt_ = world().time().unscaledTime();
    ++playCount;
    service<AudioSystem>().play(object().name(), clip, volume, loop, this, startedAt_, music);
}

void AudioSource::Stop() {
    // A one-shot that ran out keeps its start time, so stopping it still reaches the service.
    if (startedAt_ < 0) return;
    startedAt_ = -1;
    service<AudioSystem>().stop(this);
}

bool AudioSource::isPlaying() const {
    if (startedAt_ < 0) return false;
    if (loop) return true;
    World& w = world();
    return w.time().unscaledTime() < startedAt_ + service<AudioSystem>().clipLength(clip);
}

void AudioSource::awake() {
    if (playOnAwake) Play();
}

void AudioSource::onDisable() {
    Stop();
}

void AudioSource::reflect(TypeBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .field("playCount", &AudioSource::playCount)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}

}  // namespace engine
