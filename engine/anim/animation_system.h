// The animation service: an engine System that, in the frame's afterUpdate (after update()
// and the timed sequences, before lateUpdate()), advances every enabled Animator on its own
// clock, then every playing PlayableDirector (timelines write over the animators they drive),
// and then calls the methods that the animations' events name.
//
// Start-up: one per engine, made once the engine exists, kept while the engine runs:
//   eng::Engine engine;
//   eng::AnimationSystem animation(engine);   // adds itself to the engine's systems
// It adopts the animators and timeline players already enabled. It may go before the engine
// (they then stop moving) or after it, but not while another engine is current.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace eng {

class Animator;
class PlayableDirector;

class AnimationSystem final : public System {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// The current engine's animation system, or nullptr when none runs.
    static AnimationSystem* find();

    void afterUpdate() override;

    size_t animatorCount() const { return animators_.size(); }
    size_t directorCount() const { return directors_.size(); }

private:
    friend class Animator;
    friend class PlayableDirector;

    void add(Animator& a);
    void remove(Animator& a);
    void add(PlayableDirector& d);
    void remove(PlayableDirector& d);
    template <class T>
    void addTo(std::vector<T*>& list, T& item);
    template <class T>
    void removeFrom(std::vector<T*>& list, T& item);
    template <class T>
    static void compact(std::vector<T*>& list);

    Engine& engine_;
    std::vector<Animator*> animators_;
    std::vector<PlayableDirector*> directors_;
    bool running_ = false;  // during the pass, leavers leave a hole filled afterwards
    bool holes_ = false;
};

}  // namespace eng
