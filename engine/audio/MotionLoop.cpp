/*
 * Measures its object's speed from the change in position between frames and switches a looping
 * clip on or off through the audio service.
 */
#include "engine/audio/MotionLoop.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void MotionLoop::start() {
    // Without this, the first update would measure a jump from the origin.
    last_ = transform().position();
}

void MotionLoop::update() {
    const float dt = world().time().deltaTime();
    const glm::vec3 now = transform().position();
    // Paused (no game time): the sound keeps its state; the listener's volume silences it.
    if (dt <= 0) return;
    speed = glm::length(now - last_) / dt;
    last_ = now;
    if (speed > minSpeed) {
        slowFor_ = 0;
        setPlaying(true);
        return;
    }
    // Only an unbroken slow spell counts, as a fast frame resets the sum. With a hold of 0.3 s,
    // slow frames of 0.1 s stop the sound at about the third.
    slowFor_ += dt;
    if (slowFor_ >= holdSeconds) setPlaying(false);
}

void MotionLoop::onDisable() {
    setPlaying(false);
    slowFor_ = 0;
}

void MotionLoop::setPlaying(bool on) {
    // Acting only on changes keeps a moving object from restarting its clip each frame.
    if (on == playing_) return;
    playing_ = on;
    auto* audio = findService<AudioSystem>();
    if (!audio) return;
    if (on)
        audio->play(object().name(), clip, volume, true, this, world().time().unscaledTime());
    else
        audio->stop(this);
}

void MotionLoop::reflect(TypeBuilder<MotionLoop>& b) {
    b.field("clip", &MotionLoop::clip)
        .field("volume", &MotionLoop::volume)
        .field("minSpeed", &MotionLoop::minSpeed)
        .field("holdSeconds", &MotionLoop::holdSeconds)
        .field("speed", &MotionLoop::speed);
}

}  // namespace engine
