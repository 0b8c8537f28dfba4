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

// A plucked note: a quick attack, then it rings out.
float pluck(float t, float hz, float decay) {
    if (t < 0) return 0;
    return note(t, hz) * std::min(1.0f, t * 200.0f) * std::exp(-t * decay);
}

// The music loop: four chords of two seconds (C, A minor, F, G), a soft pad under a slow arpeggio.
float music(float t) {
    static constexpr std::array<std::array<float, 3>, 4> kChords{{
        {261.63f, 329.63f, 392.00f},  // C
        {220.00f, 261.63f, 329.63f},  // A minor
        {174.61f, 220.00f, 261.63f},  // F
        {196.00f, 246.94f, 293.66f},  // G
    }};
    const int bar = std::min(3, static_cast<int>(t / 2.0f));
    const float u = t - 2.0f * static_cast<float>(bar);
    const auto& chord = kChords[static_cast<std::size_t>(bar)];
    // The pad swells in and out within its bar, so that bars join (and the loop closes) softly.
    const float swell = std::sin(std::numbers::pi_v<float> * u / 2.0f);
    float pad = 0;
    for (float hz : chord) pad += std::sin(kTwoPi * hz * 0.5f * t) + 0.3f * std::sin(kTwoPi * hz * t);
    pad *= 0.22f * swell;
    // Eight notes a bar, up and down the chord an octave higher.
    static constexpr std::array<int, 8> kSteps{0, 1, 2, 1, 0, 2, 1, 2};
    const int step = std::min(7, static_cast<int>(u / 0.25f));
    const float v = u - 0.25f * static_cast<float>(step);
    const float arp =
        pluck(v, chord[static_cast<std::size_t>(kSteps[static_cast<std::size_t>(step)])] * 2, 6);
    return pad + 0.45f * arp;
}

const std::array<Recipe, 9>& recipes() {
    static const std::array<Recipe, 9> all{{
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
        {"music", 8.0f, [](float t, const auto&) { return music(t); }},
        // The town: a breeze that rises and falls once a loop, and two birds.
        {"ambience", 6.0f,
         [](float t, const auto& noise) {
             const float breeze =
                 (noise() + noise() + noise()) / 3.0f * (0.25f + 0.15f * std::sin(kTwoPi * t / 6));
             float birds = 0;
             for (float at : {1.3f, 1.45f, 3.9f, 4.02f, 4.14f}) {
                 const float u = t - at;
                 if (u < 0 || u > 0.09f) continue;
                 const float hz = 3000.0f + 14000.0f * u;
                 birds += std::sin(kTwoPi * hz * u) * std::sin(std::numbers::pi_v<float> * u / 0.09f);
             }
             return breeze + 0.7f * birds;
         }},
        // A motor's hum, looped: low harmonics throbbing with the cylinders' beat. Whole-hertz
        // tones, so the loop closes without a seam.
        {"engine", 1.0f,
         [](float t, const auto& noise) {
             float v = 0;
             for (int k = 1; k <= 6; ++k)
                 v += std::sin(kTwoPi * 55.0f * static_cast<float>(k) * t) / static_cast<float>(k);
             const float beat = 0.75f + 0.25f * std::sin(kTwoPi * 28.0f * t);
             return (v * 0.55f + noise() * 0.08f) * beat;
         }},
        // Hooves at a walk, looped: four knocks a loop.
        {"hoof", 1.0f,
         [](float t, const auto& noise) {
             float v = 0;
             for (float at : {0.02f, 0.24f, 0.5f, 0.74f}) {
                 const float u = t - at;
                 if (u < 0 || u > 0.2f) continue;
                 const float hz = 140.0f + 220.0f * std::exp(-u * 40.0f);
                 v += std::sin(kTwoPi * hz * u) * std::exp(-u * 30.0f) +
                      noise() * 0.4f * std::exp(-u * 120.0f);
             }
             return v;
         }},
        // A door: a short creak as it swings, then it shuts with a thud.
        {"door", 0.9f,
         [](float t, const auto& noise) {
             float v = 0;
             if (t < 0.5f) {
                 const float hz = 230.0f + 60.0f * std::sin(kTwoPi * 3.0f * t);
                 const float saw = std::fmod(hz * t, 1.0f) * 2 - 1;
                 v += saw * 0.35f * std::sin(std::numbers::pi_v<float> * t / 0.5f);
             }
             const float u = t - 0.5f;
             if (u >= 0)
                 v += std::sin(kTwoPi * (55.0f + 60.0f * std::exp(-u * 20.0f)) * u) * std::exp(-u * 11.0f) +
                      noise() * 0.5f * std::exp(-u * 50.0f);
             return v;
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

const std::array<std::string_view, 9>& ClipSynth::names() {
    static constexpr std::array<std::string_view, 9> all{"coin",     "purchase", "prop", "yard", "music",
                                                         "ambience", "engine",   "hoof", "door"};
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
