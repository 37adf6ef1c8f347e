// What the physics tests share: an engine with an empty scene and a physics world, frames of
// exactly one physics step, and a catcher for warnings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/support/log_capture.h"

namespace test {

/// Records every contact its object is told about.
class ContactLog : public eng::Component {
    KC_COMPONENT(ContactLog)
public:
    std::vector<eng::Contact> contacts;
    void onContact(const eng::Contact& c) override { contacts.push_back(c); }
    int count(eng::ContactPhase phase) const {
        int n = 0;
        for (auto& c : contacts) n += c.phase == phase;
        return n;
    }
};

/// Catches warnings (and errors) while it lives.
using Warnings = LogCapture;

class PhysicsTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::PhysicsWorld physics{engine};
    static constexpr float kStep = 0.02f;

    PhysicsTest() {
        engine.assets.setRoots({KC_TEST_DATA});
        engine.scenes.setBuildList({"empty.json"});
        engine.scenes.loadMainScene();
    }

    eng::GameObject* make(const char* name, eng::Vec3 pos = {}, float turn = 0,
                          eng::GameObject* parent = nullptr) {
        eng::GameObject* o = engine.createObject(name, parent);
        o->transform().setLocalPosition(pos);
        o->transform().setLocalRotation(eng::Quat::turnDegrees(turn));
        return o;
    }
    /// An object with a body and, unless radius is 0, a circle collider.
    eng::Rigidbody2D* ball(eng::Vec3 pos, float radius = 0.25f,
                           eng::RigidbodyType2D type = eng::RigidbodyType2D::Dynamic) {
        eng::GameObject* o = make("Ball", pos);
        auto* rb = o->addComponent<eng::Rigidbody2D>();
        rb->setBodyType(type);
        if (radius > 0) o->addComponent<eng::CircleCollider2D>()->setRadius(radius);
        return rb;
    }
    /// A static box of its own (no body above it).
    eng::BoxCollider2D* box(eng::Vec3 pos, eng::Vec2 size) {
        auto* c = make("Box", pos)->addComponent<eng::BoxCollider2D>();
        c->setSize(size);
        return c;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
};

}  // namespace test
