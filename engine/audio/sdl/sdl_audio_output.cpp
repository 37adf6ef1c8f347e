#include "engine/audio/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/headless_audio_output.h"
#include "engine/core/log.h"

namespace eng {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(AudioMixer& mixer, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio did not start");
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer));
    SDL_AudioSpec want{}, have{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 512;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = out.get();
    // No allowed changes: SDL converts to whatever the device really takes.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        std::string e = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (error) *error = e;
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    out->driver_ = driver ? driver : "?";
    out->bufferFrames_ = have.samples;
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    out->mixer_.render(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * kMixChannels));
}

void SdlAudioOutput::update(double) {
    mixer_.submit();
}

std::unique_ptr<AudioOutput> openDesktopAudioOutput(AudioMixer& mixer) {
    std::string error;
    if (auto sdl = SdlAudioOutput::open(mixer, &error)) {
        logMessage("audio: " + sdl->driver() + " device, " + std::to_string(kMixRate) +
                   " Hz stereo, " + std::to_string(sdl->bufferFrames()) + "-frame buffer");
        return sdl;
    }
    logWarning("audio: " + error + "; running silent");
    return std::make_unique<HeadlessAudioOutput>(mixer);
}

}  // namespace eng
