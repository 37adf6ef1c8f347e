// What every scene benchmark shares: the game on its built content with a build list of a
// few scenes, brought to the moment worth measuring by script steps, then timed frame by
// frame with the input a frame needs. The frame includes drawing to an offscreen context
// when one can be had (the CPU side of draw submission is what the per-frame figure counts).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"

namespace bench {

/// Heap allocations made so far in this process (a counting operator new).
long allocations();

class SceneBench {
public:
    /// `scenes`: the build list, the main scene first; index 1 opens first.
    explicit SceneBench(std::vector<std::string> scenes, int width = 1280, int height = 720,
                        bool draw = true);
    ~SceneBench();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    eng::Runtime& runtime() { return *rt_; }
    eng::Engine& engine() { return rt_->engine(); }

    /// Plays script steps (the text of a script file: { "steps": [...] }) to their end, at
    /// 60 frames per second. False, with error(), when a step fails or times out.
    bool play(const std::string& scriptJson);
    /// One frame of 1/60 s; `input` (may be empty) feeds the frame's input first.
    void frame(const std::function<void(eng::Engine&)>& input = {});

    /// Times frames until the benchmark stops, with "allocs/frame" as a counter.
    void measure(benchmark::State& state, const std::function<void(eng::Engine&)>& input = {});

private:
    struct Graphics;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<eng::Runtime> rt_;
    std::function<void(eng::Engine&)> input_;
    std::string error_;
};

}  // namespace bench
