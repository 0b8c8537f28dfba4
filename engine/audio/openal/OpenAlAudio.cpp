/*
 * Turns the clips of ClipSynth into OpenAL buffers and plays them for owners identified by
 * pointer. The constructor opens a device and context and uploads each clip once. After that, play
 * pairs a buffer, found by clip name, with a source, found by owner through sourceFor. A source is
 * held either in sources_, under its owner, or in spare_, and stop moves it from the first to the
 * second. Without a context the calls do nothing, so callers need no check of their own.
 */
#include "engine/audio/openal/OpenAlAudio.h"

#ifdef __EMSCRIPTEN__
// The browser's OpenAL (over Web Audio) has no loopback device: the page always plays out loud.
#include <AL/al.h>
#include <AL/alc.h>
#else
#include <AL/alext.h>
#endif

#include <algorithm>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Enough for every sound of a scene at once; sources that have finished are reused first.
constexpr std::size_t kMaxSources = 32;
}  // namespace

OpenAlAudio::OpenAlAudio(Log& log, Device device) : log_(log) {
    if (device == Device::Loopback) {
#ifndef __EMSCRIPTEN__
        // The loopback calls belong to an OpenAL extension, so they are looked up by name at run
        // time. If the lookup finds nothing, device_ stays null and the silent path below takes
        // over.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (open) device_ = open(nullptr);
        if (device_) {
            // Mono shorts make one frame exactly one int16, which is how render sizes its result.
            // The final 0 ends the list.
            const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_MONO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_SHORT_SOFT,
                                         ALC_FREQUENCY,
                                         kLoopbackRate,
                                         0};
            context_ = alcCreateContext(device_, attributes);
            loopback_ = true;
        }
#endif
    } else {
        device_ = alcOpenDevice(nullptr);
        if (device_) context_ = alcCreateContext(device_, nullptr);
    }
    // A context that exists but cannot be made current counts as failure too. It is destroyed
    // before its device is closed, and both pointers are cleared so that available() is false and
    // the destructor returns at once.
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
        context_ = nullptr;
        device_ = nullptr;
        log_.warning("audio: no sound device could be opened; the game runs silently");
        return;
    }
    for (std::string_view name : ClipSynth::names()) {
        const std::vector<std::int16_t> samples = ClipSynth::make(name);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so the vector may go at the end of each turn. The size is in
        // bytes: one second at 44100 takes 88200.
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), ClipSynth::kSampleRate);
        buffers_.emplace(std::string(name), buffer);
    }
    // OpenAL keeps an error until it is asked for, so one question after the loop covers all the
    // uploads.
    if (alGetError() != AL_NO_ERROR) log_.warning("audio: the sounds could not all be made");
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) return;
    // This must come first: it detaches the buffers, which cannot be deleted while a source uses
    // them, and moves every source to spare_, where the next loop finds it.
    stopAll();
    for (ALuint s : spare_) alDeleteSources(1, &s);
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenAlAudio::sourceFor(const void* owner) {
    if (auto it = sources_.find(owner); it != sources_.end()) return it->second;
    // Sources are reclaimed only at the limit. The former owner then loses its entry, so its later
    // stop or setVolume finds nothing. With 32 sources still playing the result is 0.
    if (spare_.empty() && sources_.size() >= kMaxSources) {
        for (auto it = sources_.begin(); it != sources_.end(); ++it) {
            ALint state = 0;
            alGetSourcei(it->second, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) {
                spare_.push_back(it->second);
                sources_.erase(it);
                break;
            }
        }
    }
    ALuint source = 0;
    if (!spare_.empty()) {
        source = spare_.back();
        spare_.pop_back();
    } else if (sources_.size() < kMaxSources) {
        alGenSources(1, &source);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // heard the same wherever it stands
    }
    if (source) sources_.emplace(owner, source);
    return source;
}

void OpenAlAudio::play(const std::string& clip, float volume, bool loop, const void* owner) {
    if (!context_) return;
    const auto buffer = buffers_.find(clip);
    if (buffer == buffers_.end()) {
        if (unknownClips_.insert(clip).second)
            log_.warning("audio: no sound named '" + clip + "'; it plays silently");
        return;
    }
    const ALuint source = sourceFor(owner);
    if (!source) return;  // every source is busy
    // A playing source refuses a change of buffer, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->second));
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);  // from the start, also when it was playing
}

void OpenAlAudio::stop(const void* owner) {
    if (!context_) return;
    auto it = sources_.find(owner);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    spare_.push_back(it->second);
    sources_.erase(it);
}

void OpenAlAudio::setVolume(const void* owner, float volume) {
    if (!context_) return;
    auto it = sources_.find(owner);
    if (it != sources_.end()) alSourcef(it->second, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudio::setListenerVolume(float volume) {
    if (context_) alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

// Each stop erases the entry it is given, which ends the loop. That relies on sources_ being empty
// when there is no context, since stop would then return without erasing.
void OpenAlAudio::stopAll() {
    while (!sources_.empty()) stop(sources_.begin()->first);
    setListenerVolume(1);
}

std::vector<std::int16_t> OpenAlAudio::render(int frames) {
    // Starts as zeros, so without a loopback mix the caller gets silence of the asked length. A
    // negative count gives an empty result.
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(frames, 0)));
    if (!loopback_ || !context_ || out.empty()) return out;
#ifndef __EMSCRIPTEN__
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (renderSamples) renderSamples(device_, out.data(), static_cast<ALCsizei>(out.size()));
#endif
    return out;
}

}  // namespace engine
