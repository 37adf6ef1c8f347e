#include "engine/audio/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/headless_audio_output.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// alsa-lib prints its own errors to stderr: eight lines on a machine without a sound card
// when SDL tries its ALSA driver, where our one line about sound says all a player needs.
// While it lives, alsa-lib's error handler ignores them. SDL loads alsa-lib at run time, so
// this reaches the same library instance the same way, and without alsa-lib does nothing.
class QuietAlsa {
public:
    QuietAlsa() {
        lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (lib_)
            setHandler_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&ignore);
    }
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);  // alsa-lib's own handler again
        if (lib_) dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char* file, int line, const char* function, int err,
                             const char* fmt, ...);
    using SetHandler = int (*)(Handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}

    void* lib_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(AudioMixer& mixer, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    QuietAlsa quiet;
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
        std::string e = std::string("no audio device could be opened (") + SDL_GetError() + ")";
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
    logWarning("sound is off: " + error);
    return std::make_unique<HeadlessAudioOutput>(mixer);
}

}  // namespace eng
