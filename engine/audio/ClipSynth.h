#pragma once
// The game's sounds, made in code so that no sound files are needed: "coin" (a pickup), "purchase"
// (a counter's sale), "prop" (a trigger prop), "yard" (the railway yard's bell), "door" (a portal),
// and the loops "music", "ambience" (the town), "engine" (a vehicle that moves) and "hoof" (a horse
// that moves). Mono 16-bit samples.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class ClipSynth {
  public:
    static constexpr int kSampleRate = 44100;

    static const std::array<std::string_view, 9>& names();
    static bool has(std::string_view clip);
    // Seconds; 0 for a clip that is not made here.
    static float length(std::string_view clip);
    // The samples at `sampleRate`; empty for a clip that is not made here.
    static std::vector<std::int16_t> make(std::string_view clip, int sampleRate = kSampleRate);
};

}  // namespace engine
