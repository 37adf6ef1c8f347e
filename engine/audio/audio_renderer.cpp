#include "engine/audio/audio_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace eng::audio_internal {

using Phase = VoiceState::Phase;

SourceChunk::SourceChunk() : voices(new VoiceState[kSize]) {}
SourceChunk::~SourceChunk() {
    delete[] voices;
}

namespace {

/// Four frames at a time. GCC and Clang vector types: plain arithmetic, no intrinsics, so it
/// builds for any target (the compiler picks SSE, NEON or wasm SIMD, or falls back to scalars).
using Float4 = float __attribute__((vector_size(16)));

using Int4 = int32_t __attribute__((vector_size(16)));
using Short8 = int16_t __attribute__((vector_size(16)));
using Long2 = int64_t __attribute__((vector_size(16)));

// memcpy rather than a pointer cast, because the address need not be 16-byte aligned: a delayed
// voice starts writing at an arbitrary frame of the block.
inline Float4 load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(float* p, Float4 v) {
    std::memcpy(p, &v, sizeof v);
}

/// The four interpolation points of one frame's channel `c` of C: contiguous samples, read in
/// one load and widened together. Widening goes through 32-bit lanes (sign-extending shifts),
/// which compilers turn into a few vector instructions; a direct 16-bit to float conversion
/// they split into one scalar conversion per sample. Lane order assumes little endian, as
/// every target is.
template <int C>
inline Float4 points(const int16_t* p, int c) {
    Int4 w;
    if constexpr (C == 1) {
        int64_t four;  // one 64-bit load straight into a register
        std::memcpy(&four, p, sizeof four);
        const Short8 v = Short8(Long2{four, 0});
        w = Int4(__builtin_shufflevector(v, v, 0, 0, 1, 1, 2, 2, 3, 3)) >> 16;
    } else {
        Short8 v;
        std::memcpy(&v, p, sizeof v);
        w = c == 0 ? (Int4(v) << 16) >> 16 : Int4(v) >> 16;
    }
    return __builtin_convertvector(w, Float4);
}

/// Mono: the four points of four frames, transposed while still 16-bit (eight values to a
/// shuffle), then widened into one vector per point.
inline void monoPoints(const int16_t* const a[4], Float4& y0, Float4& y1, Float4& y2, Float4& y3) {
    Short8 r[4];
    for (int q = 0; q < 4; ++q) {
        int64_t four;
        std::memcpy(&four, a[q], sizeof four);
        r[q] = Short8(Long2{four, 0});
    }
    // [a0 b0 a1 b1 a2 b2 a3 b3] and [c0 d0 c1 d1 ...], then [a0 b0 c0 d0 a1 b1 c1 d1] and
    // the same for points 2 and 3.
    const Int4 ab = Int4(__builtin_shufflevector(r[0], r[1], 0, 8, 1, 9, 2, 10, 3, 11));
    const Int4 cd = Int4(__builtin_shufflevector(r[2], r[3], 0, 8, 1, 9, 2, 10, 3, 11));
    const Short8 p01 = Short8(__builtin_shufflevector(ab, cd, 0, 4, 1, 5));
    const Short8 p23 = Short8(__builtin_shufflevector(ab, cd, 2, 6, 3, 7));
    auto widen = [](Short8 v, bool high) {
        const Short8 d = high ? __builtin_shufflevector(v, v, 4, 4, 5, 5, 6, 6, 7, 7)
                              : __builtin_shufflevector(v, v, 0, 0, 1, 1, 2, 2, 3, 3);
        return __builtin_convertvector(Int4(d) >> 16, Float4);
    };
    y0 = widen(p01, false);
    y1 = widen(p01, true);
    y2 = widen(p23, false);
    y3 = widen(p23, true);
}

/// Rows of points (one frame each) into columns (one point of four frames each).
inline void transpose(Float4& r0, Float4& r1, Float4& r2, Float4& r3) {
    const Float4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
    const Float4 t1 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    const Float4 t2 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
    const Float4 t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    r0 = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
    r1 = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
    r2 = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
    r3 = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
}

/// Four-point Catmull-Rom interpolation between y1 and y2: smooth at any pitch, and exact
/// at whole positions, so pitch 1 reproduces the clip sample for sample.
template <class T>
inline T interpolate(T y0, T y1, T y2, T y3, T t) {
    // Coefficients of a cubic evaluated in Horner form. At t = 0 it gives y1 and at t = 1 it gives
    // y2, so neighbouring segments join without a jump.
    const T c1 = 0.5f * (y2 - y0);
    const T c3 = 1.5f * (y1 - y2) + 0.5f * (y3 - y0);
    const T c2 = y0 - y1 + c1 - c3;
    return ((c3 * t + c2) * t + c1) * t + y1;
}

/// Clip samples stay in 16-bit units through the interpolation; kScale goes into the gains
/// instead, once per run, not per sample. Scaling by a power of two is exact, so the result is
/// the same to the bit and pitch 1 still gives the clip's float value of each sample.
constexpr float kScale = AudioClip::kSampleScale;

inline float sampleAt(const int16_t* s, int64_t len, bool loop, int64_t i, int ch, int channels) {
    if (i >= 0 && i < len) return s[i * channels + ch];
    if (!loop) return 0;
    i %= len;
    if (i < 0) i += len;
    return s[i * channels + ch];
}

/// Playback positions inside a run are fixed point, 32.32 clip frames: exact, and cheaper
/// than doubles in the inner loop.
constexpr double kFixedOne = 4294967296.0;
constexpr float kFraction = float(1.0 / kFixedOne);

// The low 32 bits as a value from 0 to 1, so position 2.25 gives 0.25. Rounding to float can give
// exactly 1, which is harmless because interpolate then returns the next sample.
inline float fraction(int64_t pos) {
    return float(pos & 0xFFFFFFFF) * kFraction;
}

/// Mixes a run of frames of one voice into the planar block buffers `L` and `R`, ramping
/// step and gains linearly. Returns true when a clip that does not loop ran out.
template <int C>
bool mixRun(const int16_t* s, int64_t len, bool loop, double& position, double step, double dstep,
            float gl, float gr, float dgl, float dgr, float* L, float* R, int n) {
    gl *= kScale;
    gr *= kScale;
    dgl *= kScale;
    dgr *= kScale;
    int64_t pos = int64_t(position * kFixedOne);
    int64_t st = int64_t(step * kFixedOne);
    const int64_t dst = int64_t(dstep * kFixedOne);
    const int64_t end = len << 32;
    // Positions below this have all four interpolation points inside the clip.
    const int64_t safeEnd = (len - 2) << 32;
    const Float4 ramp = {0, 1, 2, 3};
    int i = 0;
    while (i < n) {
        const int64_t idx = pos >> 32;
        if (idx >= 1 && pos < safeEnd) {
            // As many frames as surely stay clear of the clip's ends: no checks inside.
            const int64_t maxStep = std::max(st, st + dst * (n - i));
            int k = n - i;
            if (maxStep > 0) k = int(std::min<int64_t>(k, (safeEnd - 1 - pos) / maxStep + 1));
            const int e = i + k;
            for (; i + 4 <= e; i += 4) {
                int64_t p[4];
                for (int q = 0; q < 4; ++q) {
                    p[q] = pos;
                    pos += st;
                    st += dst;
                }
                const int16_t* a[4];
                for (int q = 0; q < 4; ++q) a[q] = s + ((p[q] >> 32) - 1) * C;
                const Float4 t = {fraction(p[0]), fraction(p[1]), fraction(p[2]), fraction(p[3])};
                // Gains from the frame index: no chain of adds carried from frame to frame.
                const Float4 fi = float(i) + ramp;
                // Per frame its four points, widened in one go, then turned into one vector
                // per point: fewer loads and conversions than gathering sample by sample.
                Float4 y0, y1, y2, y3;
                if constexpr (C == 1) {
                    monoPoints(a, y0, y1, y2, y3);
                } else {
                    y0 = points<C>(a[0], 0), y1 = points<C>(a[1], 0), y2 = points<C>(a[2], 0),
                    y3 = points<C>(a[3], 0);
                    transpose(y0, y1, y2, y3);
                }
                const Float4 vl = interpolate<Float4>(y0, y1, y2, y3, t);
                Float4 vr = vl;
                if constexpr (C == 2) {
                    y0 = points<C>(a[0], 1), y1 = points<C>(a[1], 1), y2 = points<C>(a[2], 1),
                    y3 = points<C>(a[3], 1);
                    transpose(y0, y1, y2, y3);
                    vr = interpolate<Float4>(y0, y1, y2, y3, t);
                }
                store4(L + i, load4(L + i) + vl * (gl + dgl * fi));
                store4(R + i, load4(R + i) + vr * (gr + dgr * fi));
            }
            for (; i < e; ++i) {
                const int16_t* a = s + ((pos >> 32) - 1) * C;
                const float t = fraction(pos);
                const float vl = interpolate<float>(a[0], a[C], a[2 * C], a[3 * C], t);
                const float vr =
                    C == 2 ? interpolate<float>(a[1], a[C + 1], a[2 * C + 1], a[3 * C + 1], t) : vl;
                L[i] += vl * (gl + dgl * float(i));
                R[i] += vr * (gr + dgr * float(i));
                pos += st;
                st += dst;
            }
            continue;
        }
        // Near either end of the clip: points past it are silence, or wrap when looping.
        float y[4][C];
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < C; ++c) y[k][c] = sampleAt(s, len, loop, idx - 1 + k, c, C);
        const float t = fraction(pos);
        const float vl = interpolate(y[0][0], y[1][0], y[2][0], y[3][0], t);
        const float vr =
            C == 2 ? interpolate(y[0][C - 1], y[1][C - 1], y[2][C - 1], y[3][C - 1], t) : vl;
        L[i] += vl * (gl + dgl * float(i));
        R[i] += vr * (gr + dgr * float(i));
        pos += st;
        st += dst;
        ++i;
        if (pos >= end) {
            if (!loop) {
                position = double(pos) / kFixedOne;
                return true;
            }
            pos %= end;
        }
    }
    position = double(pos) / kFixedOne;
    return false;
}

// Linear from 1 at minD to 0 at maxD: with 2 and 10, distance 4 gives 1 - 2/8 = 0.75. If maxD is
// not above minD the sound cuts off at minD, which also avoids dividing by zero.
float rolloff(float d, float minD, float maxD) {
    if (d <= minD) return 1;
    if (maxD <= minD || d >= maxD) return 0;
    return 1 - (d - minD) / (maxD - minD);
}

}  // namespace

AudioRenderer::AudioRenderer() {
    groupGain_.fill(1);
    // Room for a voice in each slot of each possible chunk, so chooseAudible never allocates while
    // audio is being rendered.
    candidates_.reserve(size_t(kMaxChunks) * SourceChunk::kSize);
}

// Null for a slot whose chunk has not been adopted yet. apply() drops such commands, so AdoptChunk
// has to come before the first command for its slots.
VoiceState* AudioRenderer::voice(uint32_t slot) {
    uint32_t c = slot / SourceChunk::kSize;
    if (c >= uint32_t(chunkCount_)) return nullptr;
    return &chunks_[c]->voices[slot % SourceChunk::kSize];
}

void AudioRenderer::apply(const Command& c) {
    switch (c.type) {
        case CommandType::AdoptChunk:
            if (chunkCount_ < kMaxChunks) chunks_[chunkCount_++] = c.chunk;
            return;
        case CommandType::SetGroupVolume:
            if (c.slot < uint32_t(kMaxGroups)) {
                Group& g = groups_[c.slot];
                g.from = g.to = float(c.a);
                g.total = g.done = 0;
            }
            return;
        case CommandType::SetGroupParent:
            if (c.slot < uint32_t(kMaxGroups)) groups_[c.slot].parent = c.value;
            return;
        case CommandType::TransitionGroup:
            if (c.slot < uint32_t(kMaxGroups)) {
                Group& g = groups_[c.slot];
                // Starts from the level reached so far, so interrupting a fade causes no jump. It
                // must be read before the target and the counters are overwritten.
                g.from = g.value();
                g.to = float(c.a);
                g.total = std::max<int64_t>(0, std::llround(c.b * kMixRate));
                g.done = 0;
                if (g.total == 0) g.from = g.to;
            }
            return;
        case CommandType::SetListener:
            listenerPos_ = c.params.position;
            listenerRot_ = c.rotation;
            return;
        case CommandType::SetPaused:
            paused_ = c.value != 0;
            return;
        case CommandType::SetLimiter:
            limiterOn_ = c.value != 0;
            return;
        case CommandType::SetVoiceLimit:
            voiceLimit_ = c.value;
            // Without a limit chooseAudible no longer runs, so flags left from the last block
            // would keep those voices silent.
            if (voiceLimit_ == 0)
                for (int k = 0; k < chunkCount_; ++k)
                    for (int i = 0; i < SourceChunk::kSize; ++i)
                        chunks_[k]->voices[i].culled = false;
            return;
        default:
            break;
    }
    VoiceState* v = voice(c.slot);
    if (!v) return;
    switch (c.type) {
        case CommandType::SetParams:
            // A new clip cuts whatever the old one was doing: the old clip may be freed
            // as soon as this batch is applied.
            if (c.params.clip != v->p.clip) {
                v->phase = Phase::Idle;
                v->pos = 0;
            }
            v->p = c.params;
            return;
        // Uses the clip and loop flag already in the voice, so SetParams must be applied first.
        // Seconds become clip frames at the clip's own rate: 0.5 s at 44100 Hz is frame 22050. A
        // looping start past the end wraps; otherwise it is clamped to the end.
        case CommandType::Play: {
            v->serial = c.serial;
            v->delay = std::max<int64_t>(0, std::llround(c.a * kMixRate));
            v->pos = 0;
            if (v->p.clip && !v->p.clip->empty()) {
                double len = double(v->p.clip->frames());
                double at = std::max(0.0, c.b * v->p.clip->sampleRate());
                v->pos = v->p.loop ? std::fmod(at, len) : std::min(at, len);
            }
            v->phase = v->delay > 0 ? Phase::Delayed : Phase::Playing;
            // Makes the first mixed block take its gains and step directly instead of ramping from
            // values left by an earlier play.
            v->fresh = true;
            v->culled = false;
            v->order = nextOrder_++;
            return;
        }
        case CommandType::Stop:
            v->serial = c.serial;
            // A voice that is delayed or still fresh has not been heard since its play, so it goes
            // idle at once. One already releasing is left to finish its ramp.
            if (v->phase == Phase::Playing && !v->fresh) {
                v->phase = Phase::Releasing;  // one block's ramp to silence, no click
            } else if (v->phase != Phase::Releasing) {
                v->phase = Phase::Idle;
                v->pos = 0;
            }
            return;
        case CommandType::Seek:
            v->serial = c.serial;
            if ((v->phase == Phase::Playing || v->phase == Phase::Delayed) && v->p.clip &&
                !v->p.clip->empty()) {
                double len = double(v->p.clip->frames());
                double at = std::max(0.0, c.a * v->p.clip->sampleRate());
                v->pos = v->p.loop ? std::fmod(at, len) : std::min(at, len);
            }
            return;
        default:
            return;
    }
}

void AudioRenderer::advanceGroups(int frames) {
    std::array<float, kMaxGroups> own{};
    for (int g = 0; g < kMaxGroups; ++g) {
        Group& gr = groups_[g];
        if (gr.done < gr.total) gr.done = std::min(gr.total, gr.done + frames);
        own[g] = gr.value();
    }
    // A group may be moved under one made after it, so each walks its own chain; the mixer
    // refuses cycles, and the walk is bounded all the same.
    for (int g = 0; g < kMaxGroups; ++g) {
        float gain = own[g];
        int p = g > 0 ? groups_[g].parent : -1;
        for (int depth = 0; p >= 0 && p < kMaxGroups && p != g && depth < kMaxGroups; ++depth) {
            gain *= own[p];
            p = p > 0 ? groups_[p].parent : -1;
        }
        groupGain_[g] = gain;
    }
}

// Marks the playing voices beyond the limit as culled; mixVoice then ramps them to zero but keeps
// their time. Lower priority numbers win, then the earlier play: with limit 2 and priorities 5, 1,
// 5, the 1 and the older 5 stay.
void AudioRenderer::chooseAudible() {
    candidates_.clear();
    for (int k = 0; k < chunkCount_; ++k)
        for (int i = 0; i < SourceChunk::kSize; ++i) {
            VoiceState& v = chunks_[k]->voices[i];
            v.culled = false;
            if (v.phase == Phase::Playing) candidates_.push_back(&v);
        }
    if (int(candidates_.size()) <= voiceLimit_) return;
    auto keepFirst = [](const VoiceState* a, const VoiceState* b) {
        return a->p.priority != b->p.priority ? a->p.priority < b->p.priority : a->order < b->order;
    };
    // Only the split matters, not the order within each part, so a partial selection is enough.
    std::nth_element(candidates_.begin(), candidates_.begin() + voiceLimit_, candidates_.end(),
                     keepFirst);
    for (size_t i = size_t(voiceLimit_); i < candidates_.size(); ++i) candidates_[i]->culled = true;
}

void AudioRenderer::targetGains(const VoiceState& v, float& l, float& r) const {
    float pl = 1, pr = 1;
    const float blend = v.p.spatialBlend;
    if (blend > 0) {
        Vec3 rel = v.p.position - listenerPos_;
        float d = rel.length();
        float att = rolloff(d, v.p.minDistance, v.p.maxDistance);
        float pan = 0;
        // Turns the offset into the listener's own axes, where x over distance is -1 for fully
        // left and 1 for fully right. A source at the listener's position stays centred, avoiding
        // a division by zero.
        if (d > 1e-6f) pan = std::clamp((listenerRot_.inverse() * rel).x / d, -1.0f, 1.0f);
        // Balance law: the near side stays at full level, so a centred positional sound
        // within minDistance is exactly as loud as the same sound in plain stereo.
        float sl = att * std::min(1.0f, 1 - pan), sr = att * std::min(1.0f, 1 + pan);
        // Blends between plain stereo and the positional gain: a side gain of 0.5 at blend 0.25
        // gives 1 - 0.5 * 0.25 = 0.875.
        pl = 1 + (sl - 1) * blend;
        pr = 1 + (sr - 1) * blend;
    }
    // An out-of-range group index falls back to group 0.
    float g = v.p.volume * groupGain_[size_t(v.p.group) < groupGain_.size() ? v.p.group : 0];
    l = g * pl;
    r = g * pr;
}

void AudioRenderer::mixVoice(VoiceState& v, float* L, float* R, int frames) {
    int start = 0;
    if (v.phase == Phase::Delayed) {
        // A delay equal to the block length drops to 0 here and the voice starts on the first
        // frame of the next block. Past this test start is below frames, so n further down is at
        // least 1 and safe to divide by.
        if (v.delay >= frames) {
            v.delay -= frames;
            return;
        }
        start = int(v.delay);
        v.delay = 0;
        v.phase = Phase::Playing;
    }
    const AudioClip* clip = v.p.clip;
    if (!clip || clip->empty()) {  // nothing to play: it ends as soon as it would sound
        v.phase = Phase::Idle;
        v.pos = 0;
        return;
    }
    const int64_t len = clip->frames();
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz mix advances 0.91875.
    const double targetStep = double(v.p.pitch) * clip->sampleRate() / kMixRate;
    // Targets stay zero for a releasing or culled voice, so the ramp below fades it out within
    // this block.
    float tl = 0, tr = 0;
    // Pitch 0 fades to silence rather than holding a constant sample value.
    if (v.phase == Phase::Playing && !v.culled && targetStep > 0) targetGains(v, tl, tr);
    if (v.fresh) {
        v.fresh = false;
        v.step = targetStep;
        v.gainL = tl;
        v.gainR = tr;
    }
    const int n = frames - start;
    bool ended = false;
    if (tl == 0 && tr == 0 && v.gainL == 0 && v.gainR == 0) {
        // Inaudible (culled, muted or pitch 0): keep time without touching samples.
        v.pos += n * (v.step + targetStep) * 0.5;
        if (v.pos >= double(len)) {
            if (v.p.loop) {
                v.pos = std::fmod(v.pos, double(len));
            } else {
                ended = true;
            }
        }
    } else {
        const double dstep = (targetStep - v.step) / n;
        const float dgl = (tl - v.gainL) / n, dgr = (tr - v.gainR) / n;
        float* l = L + start;
        float* r = R + start;
        ended = clip->channels() == 1 ? mixRun<1>(clip->data(), len, v.p.loop, v.pos, v.step, dstep,
                                                  v.gainL, v.gainR, dgl, dgr, l, r, n)
                                      : mixRun<2>(clip->data(), len, v.p.loop, v.pos, v.step, dstep,
                                                  v.gainL, v.gainR, dgl, dgr, l, r, n);
    }
    // Stores the exact targets rather than summed increments, so rounding does not build up and a
    // silent voice compares equal to zero above.
    v.step = targetStep;
    v.gainL = tl;
    v.gainR = tr;
    if (ended || v.phase == Phase::Releasing) {
        v.phase = Phase::Idle;
        v.pos = 0;
    }
}

void AudioRenderer::limit(float* out, int frames) {
    // Instant attack, ~50 ms release: a safety net for busy moments, idle at normal levels.
    const float release = 1.0f - std::exp(-1.0f / (0.05f * kMixRate));
    float g = limiterGain_;
    for (int i = 0; i < frames; ++i) {
        float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
        // A peak of 2 sets the gain to 0.5 on that same frame. Both channels share one gain, which
        // keeps the stereo balance.
        if (peak * g > 1.0f) g = 1.0f / peak;
        if (g != 1.0f) {
            out[2 * i] *= g;
            out[2 * i + 1] *= g;
            g += (1 - g) * release;
            if (g > 0.99999f) g = 1;
        }
    }
    limiterGain_ = g;
}

// Releasing counts as inactive, so a stopped voice reports as ended while its fade is still
// sounding.
void AudioRenderer::publish() {
    for (int k = 0; k < chunkCount_; ++k) {
        SourceChunk& ch = *chunks_[k];
        for (int i = 0; i < SourceChunk::kSize; ++i) {
            const VoiceState& v = ch.voices[i];
            bool active = v.phase == Phase::Playing || v.phase == Phase::Delayed;
            double seconds = v.p.clip && active ? v.pos / v.p.clip->sampleRate() : 0.0;
            ch.feedback[i].position.store(seconds, std::memory_order_relaxed);
            // Serial in the high half, active flag in bit 0. The release store comes after the
            // position, so a reader that acquires this status also sees a position at least as
            // new.
            ch.feedback[i].status.store(uint64_t(v.serial) << 32 | (active ? 1u : 0u),
                                        std::memory_order_release);
        }
    }
}

// Delayed voices count too, because their delay only runs down inside mixVoice.
bool AudioRenderer::anyVoice() const {
    for (int k = 0; k < chunkCount_; ++k) {
        const VoiceState* vs = chunks_[k]->voices;
        for (int i = 0; i < SourceChunk::kSize; ++i)
            if (vs[i].phase != Phase::Idle) return true;
    }
    return false;
}

void AudioRenderer::render(float* out, int frames) {
    uint64_t batch = 0;
    if (inbox_.take(work_, batch)) {
        for (const Command& c : work_) apply(c);
        work_.clear();
        // Stored only after the whole batch is applied, since until then a voice may still point
        // to a clip that the batch replaces.
        appliedBatch_.store(batch, std::memory_order_release);
    }
    if (paused_ || !anyVoice()) {
        // Nothing sounds: silence without mixing, while group fades and the limiter's
        // release still run on the output's clock.
        std::fill(out, out + size_t(frames) * kMixChannels, 0.0f);
        if (!paused_) {
            for (int off = 0; off < frames; off += kBlock)
                advanceGroups(std::min(kBlock, frames - off));
            const float release = 1.0f - std::exp(-1.0f / (0.05f * kMixRate));
            // Closed form of the per-frame release in limit(): the distance to 1 shrinks by the
            // same factor once per frame.
            limiterGain_ = 1 - (1 - limiterGain_) * std::pow(1 - release, float(frames));
            if (limiterGain_ > 0.99999f) limiterGain_ = 1;
        }
    } else {
        for (int off = 0; off < frames; off += kBlock) {
            const int n = std::min(kBlock, frames - off);
            // Runs before the voices are mixed, because targetGains reads the group gains computed
            // here.
            advanceGroups(n);
            if (voiceLimit_ > 0) chooseAudible();
            std::fill(blockL_.begin(), blockL_.end(), 0.0f);
            std::fill(blockR_.begin(), blockR_.end(), 0.0f);
            for (int k = 0; k < chunkCount_; ++k) {
                VoiceState* vs = chunks_[k]->voices;
                for (int i = 0; i < SourceChunk::kSize; ++i)
                    if (vs[i].phase != Phase::Idle)
                        mixVoice(vs[i], blockL_.data(), blockR_.data(), n);
            }
            float* o = out + 2 * off;
            for (int i = 0; i < n; ++i) {
                o[2 * i] = blockL_[size_t(i)];
                o[2 * i + 1] = blockR_[size_t(i)];
            }
            if (limiterOn_) limit(o, n);
        }
    }
    // Runs on the silent path as well, so serials of commands applied while paused still reach the
    // game side.
    publish();
}

}  // namespace eng::audio_internal
