#include "engine/web/web_audio_output.h"

#include <emscripten.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_types.h"
#include "engine/core/log.h"

extern "C" EMSCRIPTEN_KEEPALIVE float* eng_web_audio_render(eng::WebAudioOutput* out, int frames) {
    return out->render(frames);
}

// JavaScript, kept as written.
// clang-format off
// One context per page. The node asks for `frames` frames and copies them out of the wasm
// heap (whose view is fetched anew each time: the heap may have grown).
EM_JS(int, eng_web_audio_open, (void* out, int rate, int frames), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try {
        ctx = new Context({sampleRate : rate, latencyHint : 'interactive'});
    } catch (e) {
        ctx = new Context();  // a browser that will not mix at this rate: its own rate
    }
    var node = ctx.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(ev) {
        var left = ev.outputBuffer.getChannelData(0);
        var right = ev.outputBuffer.getChannelData(1);
        var n = left.length;
        var at = Module['_eng_web_audio_render'](out, n) >> 2;
        var mix = HEAPF32;
        for (var i = 0; i < n; ++i) {
            left[i] = mix[at + 2 * i];
            right[i] = mix[at + 2 * i + 1];
        }
    };
    node.connect(ctx.destination);
    // The first gesture unlocks sound (iOS counts touchend, not touchstart).
    var unlock = function() {
        if (ctx.state === 'running') return;
        ctx.resume();
    };
    [ 'touchend', 'mousedown', 'keydown', 'pointerup' ].forEach(
        function(type) { document.addEventListener(type, unlock, true); });
    // A hidden page is silent: the node would go on mixing while the game's frames stop.
    var wasRunning = false;
    document.addEventListener('visibilitychange', function() {
        if (document.hidden) {
            wasRunning = ctx.state === 'running';
            if (wasRunning) ctx.suspend();
        } else if (wasRunning) {
            ctx.resume();
        }
    });
    Module['kcAudio'] = {context : ctx, node : node};
    return 1;
});

EM_JS(int, eng_web_audio_running, (), {
    var a = Module['kcAudio'];
    return a && a.context.state === 'running' ? 1 : 0;
});

EM_JS(void, eng_web_audio_close, (), {
    var a = Module['kcAudio'];
    if (!a) return;
    a.node.disconnect();
    a.node.onaudioprocess = null;
    a.context.close();
    Module['kcAudio'] = null;
});

// clang-format on

namespace eng {

namespace {
// About 43 ms at 48 kHz: small enough for taps to sound at once, large enough for a phone.
constexpr int kNodeFrames = 2048;
}  // namespace

std::unique_ptr<WebAudioOutput> WebAudioOutput::open(AudioMixer& mixer) {
    std::unique_ptr<WebAudioOutput> out(new WebAudioOutput(mixer));
    out->buffer_.assign(size_t(kNodeFrames) * kMixChannels, 0.0f);
    if (!eng_web_audio_open(out.get(), kMixRate, kNodeFrames)) return nullptr;
    return out;
}

WebAudioOutput::~WebAudioOutput() {
    eng_web_audio_close();
}

bool WebAudioOutput::audible() const {
    return eng_web_audio_running() != 0;
}

void WebAudioOutput::update(double dtSeconds) {
    // Suspended: nothing pulls, so the frame's time is mixed here and dropped.
    if (audible())
        mixer_.submit();
    else
        silent_.update(dtSeconds);
}

float* WebAudioOutput::render(int frames) {
    const size_t need = size_t(frames) * kMixChannels;
    if (buffer_.size() < need) buffer_.resize(need);
    mixer_.render(buffer_.data(), frames);
    return buffer_.data();
}

std::unique_ptr<AudioOutput> openBrowserAudioOutput(AudioMixer& mixer) {
    if (auto out = WebAudioOutput::open(mixer)) {
        logMessage("audio: Web Audio, " + std::to_string(kMixRate) + " Hz stereo, " +
                   std::to_string(kNodeFrames) + "-frame node");
        return out;
    }
    logWarning("sound is off: this browser has no Web Audio");
    return std::make_unique<HeadlessAudioOutput>(mixer);
}

}  // namespace eng
