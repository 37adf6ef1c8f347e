// The donation script in the editor mode, as on an Android phone: through the parental gate,
// the stand-in store takes the donation, at every screen shape.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_run.h"

// Each shape gets its own AppRun, whose trace is filtered down to the gate, purchase and donation
// events and compared as one ordered list. A failed ASSERT leaves the test, so the shapes after it
// are not played.
TEST(DonateScript, DonatesThroughTheGateAtEveryScreenShape) {
    for (const auto& [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        test::AppRun app;
        app.settings.buildList = "builds/donate.json";
        app.settings.editor = true;
        app.settings.width = w;
        app.settings.height = h;
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/donate.json";
        std::string error;
        ASSERT_EQ(app.run(error), eng::RunOk) << error;
        std::vector<std::string> events, errors;
        // The trace lies in the AppRun's temporary directory, which its destructor deletes, so it
        // has to be read while app is alive.
        std::ifstream in(app.options.tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
            std::string ev = j["event"];
            // rfind at position 0 is a prefix test: it takes gate.asked and gate.passed, but also
            // any other gate event, which would then break the comparison below.
            if (ev.rfind("gate.", 0) == 0 || ev == "purchase.started") events.push_back(ev);
            if (ev == "pref.write" && j["key"] == "HAS_DONATED") events.push_back("donated");
            if (ev == "log" && j["level"] == "error") errors.push_back(j["text"]);
        }
        EXPECT_EQ(events, (std::vector<std::string>{"gate.asked", "gate.passed", "purchase.started",
                                                    "donated"}));
        EXPECT_EQ(errors, std::vector<std::string>{});
    }
}
