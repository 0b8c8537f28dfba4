/*
 * Records every play even with no backend set, and remembers each music source's own volume so
 * that a later change of the music setting can reach clips already started.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

float AudioSystem::clipLength(const std::string& clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? 1.0f : it->second;
}

void AudioSystem::play(const std::string& object, const std::string& clip, float volume, bool loop,
                       const void* source, double now, bool music) {
    plays_.push_back({object, clip, now});
    // One entry goes in per call, so dropping one holds the limit.
    if (plays_.size() > kRecentPlays) plays_.pop_front();
    ++playsSoFar_;
    // A source may switch from music to another clip; its old entry must go, or setMusicVolume
    // would rescale that clip.
    if (music)
        music_[source] = volume;
    else
        music_.erase(source);
    if (backend_) backend_->play(clip, sourceVolume(volume, music), loop, source);
}

void AudioSystem::stop(const void* source) {
    music_.erase(source);
    if (backend_) backend_->stop(source);
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setListenerVolume(outputVolume());
}

void AudioSystem::setMasterVolume(float volume) {
    // NaN alone differs from itself, and clamp would let it through; it becomes 1.
    masterVolume_ = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // The product is sent, so a listener at 0 stays silent whatever the master.
    if (backend_) backend_->setListenerVolume(outputVolume());
}

void AudioSystem::setMusicVolume(float volume) {
    musicVolume_ = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (!backend_) return;
    // Scaled from the source's own volume, so changes don't compound: 0.5 under 0.4 gives 0.2,
    // then 0.5 again under 1.
    for (const auto& [source, own] : music_) backend_->setVolume(source, sourceVolume(own, true));
}

}  // namespace engine
