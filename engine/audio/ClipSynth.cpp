#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kPeak = 0.6f;  // of full scale, so that two clips at once do not clip

struct Recipe {
    std::string_view name;
    float seconds;
    // The sample at time t (seconds) in [-1, 1]; `noise` gives the next white-noise value.
    std::function<float(float t, const std::function<float()>& noise)> sample;
};

float note(float t, float hz) {
    return std::sin(kTwoPi * hz * t) + 0.25f * std::sin(2 * kTwoPi * hz * t);
}

const std::array<Recipe, 4>& recipes() {
    static const std::array<Recipe, 4> all{{
        // Two quick rising notes, the second ringing out.
        {"coin", 0.42f,
         [](float t, const auto&) {
             if (t < 0.07f) return note(t, 987.77f) * 0.8f;
             const float u = t - 0.07f;
             return note(u, 1318.51f) * std::exp(-u * 9.0f);
         }},
        // A drawer's clack, then a bright chord that fades.
        {"purchase", 0.85f,
         [](float t, const auto& noise) {
             const float clack = t < 0.035f ? noise() * (1 - t / 0.035f) : 0.0f;
             const float u = std::max(0.0f, t - 0.03f);
             const float chord =
                 (note(u, 1046.5f) + note(u, 1318.51f) * 0.8f + note(u, 1567.98f) * 0.6f) / 2.4f;
             return clack * 0.7f + chord * std::exp(-u * 4.5f) * (t < 0.03f ? 0.0f : 1.0f);
         }},
        // A soft knock: a low tone that drops in pitch.
        {"prop", 0.25f,
         [](float t, const auto& noise) {
             const float hz = 70.0f + 90.0f * std::exp(-t * 25.0f);
             return std::sin(kTwoPi * hz * t) * std::exp(-t * 16.0f) + noise() * 0.15f * std::exp(-t * 60.0f);
         }},
        // The railway yard's warning bell, two strikes a second, made to loop.
        {"yard", 1.0f,
         [](float t, const auto&) {
             const float u = std::fmod(t, 0.5f);
             const float bell = std::sin(kTwoPi * 740.0f * u) + 0.5f * std::sin(kTwoPi * 1110.0f * u) +
                                0.3f * std::sin(kTwoPi * 1850.0f * u);
             return bell / 1.8f * std::exp(-u * 7.0f);
         }},
    }};
    return all;
}

const Recipe* find(std::string_view clip) {
    for (const Recipe& r : recipes()) {
        if (r.name == clip) return &r;
    }
    return nullptr;
}
}  // namespace

const std::array<std::string_view, 4>& ClipSynth::names() {
    static constexpr std::array<std::string_view, 4> all{"coin", "purchase", "prop", "yard"};
    return all;
}

bool ClipSynth::has(std::string_view clip) {
    return find(clip) != nullptr;
}

float ClipSynth::length(std::string_view clip) {
    const Recipe* r = find(clip);
    return r ? r->seconds : 0.0f;
}

std::vector<std::int16_t> ClipSynth::make(std::string_view clip, int sampleRate) {
    const Recipe* r = find(clip);
    if (!r || sampleRate <= 0) return {};
    std::uint32_t seed = 0x9e3779b9u;  // the same noise every time
    const std::function<float()> noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
    };
    const auto count = static_cast<std::size_t>(r->seconds * static_cast<float>(sampleRate));
    std::vector<std::int16_t> out(count);
    const float fade = 0.004f * static_cast<float>(sampleRate);  // no click at either end
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        float v = r->sample(t, noise);
        const float edge =
            std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(count - i) / fade});
        v = std::clamp(v * kPeak * edge, -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

}  // namespace engine
