// A loaded empty scene with a render system (art loaded, no GL) to build interfaces in.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace test {

struct RenderFixture {
    eng::Engine engine;
    eng::RenderSystem render;
    explicit RenderFixture(int width = 800, int height = 600, bool loadArt = true) {
        engine.assets.setRoots({KC_RENDER_TEST_DATA});
        engine.screen.resize(width, height);
        engine.addSystem(&render);
        if (loadArt) render.loadContent(eng::RenderSystem::builtContentDir());
        engine.scenes.setBuildList({"empty.json"});
        engine.scenes.loadMainScene();
    }
    ~RenderFixture() { engine.removeSystem(&render); }
    eng::GameObject* make(const std::string& name, eng::GameObject* parent = nullptr) {
        return engine.createObject(name, parent);
    }
    void frame() { engine.frame(1.0f / 60); }
};

}  // namespace test
