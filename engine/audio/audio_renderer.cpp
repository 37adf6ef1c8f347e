#include "engine/audio/audio_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace eng::audio_internal {

using Phase = VoiceState::Phase;

SourceChunk::SourceChunk() : voices(new VoiceState[kSize]) {}
SourceChunk::~SourceChunk() { delete[] voices; }

namespace {

/// Four-point Catmull-Rom interpolation between y1 and y2: smooth at any pitch, and exact
/// at whole positions, so pitch 1 reproduces the clip sample for sample.
inline float interpolate(float y0, float y1, float y2, float y3, float t) {
    return y1 + 0.5f * t * (y2 - y0 + t * (2 * y0 - 5 * y1 + 4 * y2 - y3 + t * (3 * (y1 - y2) + y3 - y0)));
}

inline float sampleAt(const float* s, int64_t len, bool loop, int64_t i, int ch, int channels) {
    if (i >= 0 && i < len) return s[i * channels + ch];
    if (!loop) return 0;
    i %= len;
    if (i < 0) i += len;
    return s[i * channels + ch];
}

/// Mixes a run of frames of one voice into `out`, ramping step and gains linearly.
/// Returns true when a clip that does not loop ran out.
template <int C>
bool mixRun(const float* s, int64_t len, bool loop, double& pos, double step, double dstep,
            float gl, float gr, float dgl, float dgr, float* out, int n) {
    const double flen = double(len);
    for (int i = 0; i < n; ++i) {
        int64_t idx = int64_t(pos);
        float t = float(pos - double(idx));
        float vl, vr;
        if (idx >= 1 && idx + 2 < len) {
            const float* p = s + (idx - 1) * C;
            vl = interpolate(p[0], p[C], p[2 * C], p[3 * C], t);
            vr = C == 2 ? interpolate(p[1], p[C + 1], p[2 * C + 1], p[3 * C + 1], t) : vl;
        } else {
            float y[4][C];
            for (int k = 0; k < 4; ++k)
                for (int c = 0; c < C; ++c) y[k][c] = sampleAt(s, len, loop, idx - 1 + k, c, C);
            vl = interpolate(y[0][0], y[1][0], y[2][0], y[3][0], t);
            vr = C == 2 ? interpolate(y[0][C - 1], y[1][C - 1], y[2][C - 1], y[3][C - 1], t) : vl;
        }
        out[2 * i] += vl * gl;
        out[2 * i + 1] += vr * gr;
        gl += dgl;
        gr += dgr;
        pos += step;
        step += dstep;
        if (pos >= flen) {
            if (!loop) return true;
            pos = std::fmod(pos, flen);
        }
    }
    return false;
}

float rolloff(float d, float minD, float maxD) {
    if (d <= minD) return 1;
    if (maxD <= minD || d >= maxD) return 0;
    return 1 - (d - minD) / (maxD - minD);
}

}  // namespace

AudioRenderer::AudioRenderer() {
    groupGain_.fill(1);
    candidates_.reserve(size_t(kMaxChunks) * SourceChunk::kSize);
}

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
        case CommandType::SetPaused: paused_ = c.value != 0; return;
        case CommandType::SetLimiter: limiterOn_ = c.value != 0; return;
        case CommandType::SetVoiceLimit:
            voiceLimit_ = c.value;
            if (voiceLimit_ == 0)
                for (int k = 0; k < chunkCount_; ++k)
                    for (int i = 0; i < SourceChunk::kSize; ++i) chunks_[k]->voices[i].culled = false;
            return;
        default: break;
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
            v->fresh = true;
            v->culled = false;
            v->order = nextOrder_++;
            return;
        }
        case CommandType::Stop:
            v->serial = c.serial;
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
        default: return;
    }
}

void AudioRenderer::advanceGroups(int frames) {
    for (int g = 0; g < kMaxGroups; ++g) {
        Group& gr = groups_[g];
        if (gr.done < gr.total) gr.done = std::min(gr.total, gr.done + frames);
        float v = gr.value();
        // Parents always have lower indices, so one pass gives the product along the chain.
        groupGain_[g] = (g > 0 && gr.parent >= 0 && gr.parent < g) ? v * groupGain_[gr.parent] : v;
    }
}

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
    std::nth_element(candidates_.begin(), candidates_.begin() + voiceLimit_, candidates_.end(), keepFirst);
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
        if (d > 1e-6f) pan = std::clamp((listenerRot_.inverse() * rel).x / d, -1.0f, 1.0f);
        // Balance law: the near side stays at full level, so a centred positional sound
        // within minDistance is exactly as loud as the same sound in plain stereo.
        float sl = att * std::min(1.0f, 1 - pan), sr = att * std::min(1.0f, 1 + pan);
        pl = 1 + (sl - 1) * blend;
        pr = 1 + (sr - 1) * blend;
    }
    float g = v.p.volume * groupGain_[size_t(v.p.group) < groupGain_.size() ? v.p.group : 0];
    l = g * pl;
    r = g * pr;
}

void AudioRenderer::mixVoice(VoiceState& v, float* out, int frames) {
    int start = 0;
    if (v.phase == Phase::Delayed) {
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
    const double targetStep = double(v.p.pitch) * clip->sampleRate() / kMixRate;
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
        float* o = out + 2 * start;
        ended = clip->channels() == 1
                    ? mixRun<1>(clip->data(), len, v.p.loop, v.pos, v.step, dstep, v.gainL, v.gainR, dgl, dgr, o, n)
                    : mixRun<2>(clip->data(), len, v.p.loop, v.pos, v.step, dstep, v.gainL, v.gainR, dgl, dgr, o, n);
    }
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

void AudioRenderer::publish() {
    for (int k = 0; k < chunkCount_; ++k) {
        SourceChunk& ch = *chunks_[k];
        for (int i = 0; i < SourceChunk::kSize; ++i) {
            const VoiceState& v = ch.voices[i];
            bool active = v.phase == Phase::Playing || v.phase == Phase::Delayed;
            double seconds = v.p.clip && active ? v.pos / v.p.clip->sampleRate() : 0.0;
            ch.feedback[i].position.store(seconds, std::memory_order_relaxed);
            ch.feedback[i].status.store(uint64_t(v.serial) << 32 | (active ? 1u : 0u),
                                        std::memory_order_release);
        }
    }
}

void AudioRenderer::render(float* out, int frames) {
    uint64_t batch = 0;
    if (inbox_.take(work_, batch)) {
        for (const Command& c : work_) apply(c);
        work_.clear();
        appliedBatch_.store(batch, std::memory_order_release);
    }
    std::fill(out, out + size_t(frames) * kMixChannels, 0.0f);
    if (!paused_) {
        for (int off = 0; off < frames; off += kBlock) {
            const int n = std::min(kBlock, frames - off);
            advanceGroups(n);
            if (voiceLimit_ > 0) chooseAudible();
            for (int k = 0; k < chunkCount_; ++k) {
                VoiceState* vs = chunks_[k]->voices;
                for (int i = 0; i < SourceChunk::kSize; ++i)
                    if (vs[i].phase != Phase::Idle) mixVoice(vs[i], out + 2 * off, n);
            }
            if (limiterOn_) limit(out + 2 * off, n);
        }
    }
    publish();
}

}  // namespace eng::audio_internal
