// A bare main scene with the DPI and screen managers on a screen of a given size and DPI,
// and cameras carrying the aspect chain. No art: layout and drawing are not needed. One at a
// time: a runtime is the only one while it lives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/camera/aspect_ratio.h"
#include "game/camera/screen_managers.h"
#include "tests/game/game_test_module.h"
#include "tests/support/temp_dir.h"

namespace test {

struct ScreenWorld {
    std::filesystem::path dir = uniqueTempPath("screen-world");
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine* e = nullptr;

    explicit ScreenWorld(int w, int h, float dpi, bool editor = false) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "main.json") << R"({ "objects": [
            { "name": "Screen", "components": [ { "type": "DpiManager" }, { "type": "ScreenManager" } ] } ] })";
        eng::RuntimeOptions o = gameTestOptions({dir.string()}, {"main.json"});
        o.width = w;
        o.height = h;
        o.dpi = dpi;
        o.editor = editor;
        runtime = std::make_unique<eng::Runtime>(std::move(o));
        e = &runtime->engine();
        EXPECT_TRUE(runtime->start()) << runtime->error();
    }
    ~ScreenWorld() {
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0 / 64);
    }
    kc::DpiManager& dpi() { return *kc::DpiManager::Instance; }

    /// A camera object with the aspect chain; `bars` makes it the bar camera.
    eng::Camera* camera(bool bars, const char* tag = "") {
        eng::GameObject* o = e->createObject(bars ? "Bar Camera" : "Main Camera");
        o->setTag(tag);
        auto* cam = o->addComponent<eng::Camera>();
        o->addComponent<kc::AspectRatio>();
        o->addComponent<kc::AspectRatioFromScreen>();
        o->addComponent<kc::ClampAspectRatio>();
        if (bars)
            o->addComponent<kc::EnableCameraIfAspectWasClamped>();
        else
            o->addComponent<kc::ApplyAspectRatioToCamera>();
        return cam;
    }
};

}  // namespace test
