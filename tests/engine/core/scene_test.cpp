// Scene files, templates, copies with remapped references, loads and unloads, data errors.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/template_asset.h"
#include "tests/engine/core/test_components.h"
#include "tests/support/log_capture.h"

using namespace test;
using eng::GameObject;

namespace {
// Swaps the scenes of the base fixture for a list of its own and records scene events next to the
// component callbacks. The event hook must be set before the main scene loads, or the first
// "loaded main" and "activated main" would be missed.
struct SceneFixture : EngineFixture {
    std::vector<std::string> sceneEvents;
    SceneFixture() {
        engine.scenes.unloadAll();
        // The order matters: a scene's place in this list is its build index, so kitchen.json is
        // number 1.
        engine.scenes.setBuildList(
            {"main.json", "kitchen.json", "empty.json", "bad/wrong_type.json"});
        engine.scenes.onSceneEvent = [this](const char* e, const std::string& s) {
            sceneEvents.push_back(std::string(e) + " " + s);
        };
        engine.scenes.loadMainScene();
        // Drops the callbacks of the main scene, so a test sees those of the scenes it loads
        // itself.
        events().clear();
    }
};
}  // namespace

// Loads one scene that uses each feature once and checks the result object by object: references
// by id, enums, colours, layers, inactive objects and placed templates.
TEST(SceneFiles, BuildObjectsFieldsReferencesAndPlacedTemplates) {
    SceneFixture f;
    f.engine.scenes.loadSceneAdditive("kitchen");
    EXPECT_EQ(f.engine.scenes.sceneByName("kitchen"), nullptr);  // there by the next frame
    f.frames(1);
    eng::Scene* k = f.engine.scenes.sceneByName("kitchen");
    ASSERT_NE(k, nullptr);
    GameObject* table = k->find("Table");
    GameObject* cup = k->find("Cup");
    ASSERT_TRUE(table && cup);
    EXPECT_NEAR(table->transform().turnDegrees(), 90, 1e-4);
    EXPECT_EQ(table->find("Leg")->layer(), 3);
    auto* rec = table->getComponent<Recorder>();
    // Table and Cup refer to each other, so whichever is built first points at an object that
    // comes later. References can therefore be resolved only once the objects exist.
    EXPECT_EQ(rec->partner.get(), cup);
    EXPECT_EQ(rec->targets.size(), 2u);
    EXPECT_EQ(rec->targets[1].get(), table->find("Leg"));
    EXPECT_EQ(cup->getComponent<Recorder>()->friendRecorder.get(), rec);
    EXPECT_EQ(table->getComponent<Moody>()->mood, Mood::Cheerful);
    // The colour is stored as fractions, so a channel of 128 out of 255 becomes about 0.502.
    EXPECT_NEAR(table->getComponent<Moody>()->tint.g, 128 / 255.f, 1e-6);
    EXPECT_FALSE(cup->activeInHierarchy());

    GameObject* dragon = k->find("Dragon 2");
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->getComponent<Moody>()->speed, 3);              // overridden
    EXPECT_EQ(dragon->getComponent<Moody>()->mood, Mood::Cheerful);  // from the template, by number
    GameObject* head = dragon->find("Head");
    EXPECT_EQ(head->tag(), "dwagon");
    EXPECT_EQ(head->getComponent<Recorder>()->label, "head2");
    // References inside the template point into this copy.
    EXPECT_EQ(dragon->getComponent<Recorder>()->partner.get(), head);
    EXPECT_EQ(head->getComponent<Recorder>()->partner.get(), head);
    // Inactive objects are not awake; active ones are.
    EXPECT_NE(std::find(events().begin(), events().end(), "table.awake"), events().end());
    // Cup is inactive in its scene, which holds its awake back until it is first activated.
    EXPECT_EQ(std::find(events().begin(), events().end(), "cup.awake"), events().end());
}

// Copying has to treat references in two ways: one that points into the copied hierarchy moves to
// the copy's own object, and one that points outside stays as it is.
TEST(SceneFiles, InstantiateCopiesWithRemappedReferences) {
    SceneFixture f;
    GameObject* tmpl = f.engine.templateAsset("templates/dragon.json");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->activeInHierarchy());  // a template is never live
    GameObject* parent = f.engine.createObject("Parent");
    parent->transform().setLocalPosition({10, 0, 0});
    // With false the copy keeps its local placement under the new parent, so it moves along with
    // the parent to x = 10.
    GameObject* a = f.engine.instantiate(*tmpl, parent, false);
    GameObject* b = f.engine.instantiate(*tmpl, parent, false);
    EXPECT_NE(a, b);
    // Each copy must point at its own Head. If both pointed at the template's, a change made
    // through one reference would reach objects that are not part of the copy.
    EXPECT_EQ(a->getComponent<Recorder>()->partner.get(), a->find("Head"));
    EXPECT_EQ(b->getComponent<Recorder>()->partner.get(), b->find("Head"));
    EXPECT_NEAR(a->transform().position().x, 10, 1e-5);
    GameObject* c =
        f.engine.instantiate(*a, nullptr, true);  // copy of a copy, keeping world placement
    // Without a parent and with true, the copy takes over the world position of a, which was 10
    // through its parent.
    EXPECT_NEAR(c->transform().position().x, 10, 1e-5);
    EXPECT_EQ(c->getComponent<Recorder>()->partner.get(), c->find("Head"));
    // A reference to something outside the copied hierarchy is kept as is; runtime state
    // is copied with the object as it is now.
    a->getComponent<Recorder>()->friendRecorder = f.engine.find("Keeper")->getComponent<Recorder>();
    // heading is runtime state that a scene file may not set, yet a copy of a live object must
    // take it along.
    a->getComponent<Moody>()->heading = 45;
    GameObject* d = f.engine.instantiate(*a);
    EXPECT_EQ(d->getComponent<Moody>()->heading, 45);
    EXPECT_EQ(d->getComponent<Recorder>()->friendRecorder.get(),
              f.engine.find("Keeper")->getComponent<Recorder>());
    eng::Ref<GameObject> dHead = d->find("Head");
    f.engine.destroy(d);
    f.frames(1);
    EXPECT_FALSE(dHead);
    // Destroying d must leave the other copies whole, as no objects are shared between them.
    EXPECT_TRUE(c->find("Head"));
}

// Runs a scene through its whole life: loaded but held back, activated, made the active scene and
// unloaded, with the event list checked at the end.
TEST(SceneFiles, AsyncLoadWithHeldActivationAndUnload) {
    SceneFixture f;
    auto op = f.engine.scenes.loadSceneAsync("kitchen");
    // Must be set before the next frame, since a load that is not held back can finish in it.
    op->allowSceneActivation = false;
    f.frames(3);
    // A held load stops at 0.9: the remaining tenth stands for the activation, and the scene
    // cannot be found by name until then.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(f.engine.scenes.sceneByName("kitchen"), nullptr);
    op->allowSceneActivation = true;
    f.frames(1);
    EXPECT_TRUE(op->isDone);
    eng::Scene* k = f.engine.scenes.sceneByName("kitchen");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(f.engine.scenes.setActiveScene(k));
    EXPECT_EQ(f.engine.createObject("New")->scene(), k);  // new objects go to the active scene
    events().clear();
    auto un = f.engine.scenes.unloadSceneAsync(k);
    f.frames(1);
    EXPECT_TRUE(un->isDone);
    EXPECT_EQ(f.engine.scenes.sceneByName("kitchen"), nullptr);
    // Unloading the active scene makes main active again without a call from the test, which is
    // also the last event in the list below.
    EXPECT_EQ(f.engine.scenes.activeScene()->name(), "main");
    EXPECT_NE(std::find(events().begin(), events().end(), "table.onDestroy"), events().end());
    EXPECT_EQ(f.sceneEvents, (std::vector<std::string>{"loaded main", "activated main",
                                                       "loaded kitchen", "activated kitchen",
                                                       "unloaded kitchen", "activated main"}));
    EXPECT_EQ(f.engine.scenes.scenePathByBuildIndex(1), "kitchen.json");
    // An index beyond the list gives an empty path instead of an error.
    EXPECT_EQ(f.engine.scenes.scenePathByBuildIndex(9), "");
}

// Each broken file must give an error that leads to the exact spot: the file, the path of the
// value inside it and what was expected there.
TEST(SceneFiles, DataErrorsNameFilePathAndExpectationAndLoadNothing) {
    struct Case {
        const char* file;
        std::string path;
        const char* expected;
    };
    std::string deep = "/objects/0";
    // Object 0 is the first level and each step goes one deeper, so the path ends at level 65, the
    // first beyond the limit of 64.
    for (int i = 0; i < 64; ++i) deep += "/children/0";
    // A path of "/" stands for the file as a whole, when it cannot be found or is not valid JSON.
    // The others point at the value itself, or at the key when the key is what is unknown.
    const Case cases[] = {
        {"bad/not_json.json", "/", "valid JSON"},
        {"bad/wrong_type.json", "/objects/0/components/0/speed", "a number"},
        {"bad/unknown_component.json", "/objects/0/components/0/type", "a known component type"},
        {"bad/unknown_field.json", "/objects/0/components/0/sped",
         "a field of Moody (mood, speed, offset, tint)"},
        {"bad/state_field.json", "/objects/0/children/0/components/0/heading",
         "a configuration field of Moody (heading is runtime state)"},
        {"bad/missing_id.json", "/objects/0/components/0/partner", "none is \"nobody\""},
        {"bad/bad_enum.json", "/objects/1/children/0/components/0/mood", "one of Calm, Cheerful"},
        {"bad/missing_template.json", "/objects/0/template", "an existing template file"},
        {"nowhere.json", "/", "an existing content file"},
        {"bad/bad_asset.json", "/objects/0/components/0/recipe/duration", "a number"},
        {"bad/missing_asset.json", "/objects/0/components/0/more/0",
         "an existing asset file, not \"assets/none.json\""},
        {"bad/huge_number.json", "/",
         "valid JSON (at line 2, column 47: number overflow parsing '1e999'"},
        {"bad/int_overflow.json", "/objects/0/components/0/value",
         "an integer from -2147483648 to 2147483647"},
        {"bad/layer_overflow.json", "/objects/0/layer", "a layer number 0 to 31"},
        {"bad/deep_children.json", deep, "objects nested at most 64 deep"},
    };
    EngineFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Counted anew for each case, as the engine is shared by all of them and has live objects
        // of its own.
        size_t before = eng::ObjectTable::liveCount();
        try {
            eng::SceneLoader(f.engine, c.file).loadSceneFile();
            ADD_FAILURE() << "no error";
        } catch (const eng::DataError& e) {
            std::string what = e.what();
            EXPECT_EQ(e.file(), c.file);
            // The full message must read as file, path and expectation in this order, so that a
            // log line alone is enough to find the place.
            EXPECT_NE(what.find(std::string(c.file) + ": " + c.path + ": "), std::string::npos)
                << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
        EXPECT_EQ(eng::ObjectTable::liveCount(), before);  // nothing half-built is left
    }
    // A template that places itself is refused where it does, not at the stack's end.
    try {
        eng::SceneLoader(f.engine, "bad/places_loop.json").loadSceneFile();
        ADD_FAILURE() << "no error";
    } catch (const eng::DataError& e) {
        // The error names the template and not the scene that was loaded, because the loop is
        // closed inside the template.
        EXPECT_EQ(e.file(), "bad/loop_template.json");
        EXPECT_EQ(e.path(), "/children/0/template");
        EXPECT_EQ(e.expected(), "a template that does not place itself (bad/loop_template.json)");
    }
    // Through the scene manager: logged, the scene is not opened, the game goes on.
    test::LogCapture log(eng::LogLevel::Error);
    auto& errors = log.lines;
    f.engine.scenes.setBuildList({"empty.json", "bad/wrong_type.json"});
    // The scene is asked for by its file name without folder and extension.
    auto op = f.engine.scenes.loadSceneAsync("wrong_type");
    f.frames(2);
    // A failed load still counts as done, so code that waits for isDone does not wait for ever.
    // The error text is what tells it from a success.
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->error.empty());
    EXPECT_EQ(f.engine.scenes.sceneByName("wrong_type"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad/wrong_type.json: /objects/0/components/0/speed"),
              std::string::npos);
}

// Saving compares each field with its default, so a fresh component gives an empty object.
TEST(SceneFiles, FieldDescriptionsPrintOnlyWhatDiffersFromDefaults) {
    EngineFixture f;
    auto* m = f.engine.createObject("M")->addComponent<Moody>();
    EXPECT_EQ(m->typeInfo().saveFields(m), eng::Json::object());
    m->speed = 4;
    m->mood = Mood::Cheerful;
    // The enum is written by name. offset and tint are missing because they were not changed.
    EXPECT_EQ(m->typeInfo().saveFields(m), (eng::Json{{"mood", "Cheerful"}, {"speed", 4.0}}));
    // Calling a method by a name the type does not have returns false and does not throw; the
    // Recorder below has it, returns true and runs it.
    EXPECT_TRUE(m->callMethod("Ping") == false);
    auto* r = f.engine.find("M")->addComponent<Recorder>();
    r->label = "r";
    EXPECT_TRUE(r->callMethod("Ping"));
    EXPECT_EQ(events().back(), "r.Ping");
}

// Two objects use the same recipe file, and one of them also has a recipe written inside the
// scene.
TEST(SceneFiles, AssetsInTheirOwnFilesAreSharedAndInlineOnesAreNot) {
    EngineFixture f;
    auto built = eng::SceneLoader(f.engine, "cooks.json").loadSceneFile();
    auto* a = built[0]->getComponent<Cook>();
    auto* b = built[1]->getComponent<Cook>();
    ASSERT_TRUE(a->recipe && b->recipe);
    // Compares the pointers and not the contents: equal contents would not prove that the file was
    // loaded once.
    EXPECT_EQ(a->recipe, b->recipe);  // one file, one asset
    EXPECT_EQ(a->recipe->name, "1.soup");
    EXPECT_EQ(a->recipe->duration, 90);
    EXPECT_EQ(a->recipe->steps, (std::vector<std::string>{"wash", "cut"}));
    // The same asset is reached in two ways, through another asset's field and through the
    // object's own list, and must be one instance.
    EXPECT_EQ(a->recipe->next, a->more[0]);
    EXPECT_EQ(a->more[1]->name, "quick");
    // An inline asset has no file of its own and so an empty path.
    EXPECT_EQ(a->more[1]->path, "");
    EXPECT_EQ(a->more[1]->steps.size(), 1u);
}

TEST(SceneFiles, TemplatesAreAssetsOfTheStoreLoadedOnceAndNeedNoEngine) {
    // Placed templates and references to template files go through the store alone.
    eng::AssetStore assets;
    assets.setRoots({KC_TEST_DATA});
    // The same template file is used in two ways: "template" places a copy of it, while naming the
    // file in a reference field points at the template itself.
    eng::Json scene = {
        {"objects",
         {{{"template", "templates/dragon.json"}, {"name", "Copy"}},
          {{"name", "Pointer"},
           {"components", {{{"type", "Recorder"}, {"partner", "templates/dragon.json"}}}}}}}};
    // The loader takes the bare store in place of an engine. The scene comes from the JSON above,
    // so inline.json is just the name it goes by.
    auto built = eng::SceneLoader(assets, "inline.json").loadScene(scene);
    ASSERT_EQ(built.size(), 2u);
    // The template was already loaded while the scene was built, so this call has to return that
    // same instance for the comparisons below to hold.
    GameObject& tmpl = assets.load<eng::TemplateAsset>("templates/dragon.json")->root();
    // The reference is the shared template itself.
    EXPECT_EQ(built[1]->getComponent<Recorder>()->partner.get(), &tmpl);
    EXPECT_NE(built[0].get(), &tmpl);
    EXPECT_EQ(built[0]->name(), "Copy");
    // Inside the placed copy the reference has moved to the copy's own Head, unlike the one from
    // Pointer, which stays on the shared template.
    EXPECT_EQ(built[0]->getComponent<Recorder>()->partner.get(), built[0]->find("Head"));
    EXPECT_EQ(tmpl.name(), "Dragon");  // placing it changed only the copy

    EngineFixture f;
    // The engine's own lookup must go through its store and give the same root, or templates would
    // exist twice.
    EXPECT_EQ(f.engine.templateAsset("templates/dragon.json"),
              &f.engine.assets.load<eng::TemplateAsset>("templates/dragon.json")->root());
}
