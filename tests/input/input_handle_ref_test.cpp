// References to pooled pointer handles read as none once their press is over, however the
// handle is reused.
#include <functional>
#include <optional>

#include "input/input_handle_ref.h"
#include "tests/input/input_fixture.h"

using namespace test;
using eng::TouchPhase;

TEST_F(InputTest, AHandleReferenceReadsAsNoneOnceItsPressIsOver) {
    struct Case {
        const char* what;
        int pointer;                     // the pointer the reference is taken for
        // Each entry must bring the pointer count down and up again, since a handle returns to the
        // pool only when its press is removed.
        std::function<void()> reuse;     // ends that press and starts another
        std::optional<int> samePointer;  // the pointer that now has the very same handle
    } cases[] = {
        {"another finger", 0,
         [&] {
             touch(0, TouchPhase::Ended, kA);
             // A touch is still listed in the frame it ends. This extra frame lets its handle go
             // back to the pool before the next press takes one.
             frame();
             touch(3, TouchPhase::Began, kG);
         },
         3},
        {"the same finger pressing again", 0,
         [&] {
             touch(0, TouchPhase::Ended, kA);
             frame();
             touch(0, TouchPhase::Began, kA);
         },
         0},
        {"the same finger still down after ReleaseAll", 0,
         [&] {
             // The finger never lifts: the first Stationary frame finishes the released press, and
             // the second gives the same finger a handle again.
             manager().ReleaseAll();
             touch(0, TouchPhase::Stationary, kA);
             touch(0, TouchPhase::Stationary, kA);
         },
         0},
        {"the mouse back after a touch took over", -1,
         [&] {
             touch(1, TouchPhase::Began, kG);
             touch(1, TouchPhase::Ended, kG);
             frame();
             mouse(kA, 1);
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pointer == -1)
            mouse(kA, 1);
        else
            touch(c.pointer, TouchPhase::Began, kA);
        kc::InputHandle* handle = manager().GetInputHandleByFingerId(c.pointer);
        ASSERT_NE(handle, nullptr);
        kc::InputHandleRef ref{"held"};
        ref = *handle;
        EXPECT_EQ(ref.get(), handle);
        EXPECT_EQ(ref->inputId, c.pointer);

        c.reuse();
        if (c.samePointer) {
            // Proves that the pool really handed out the same object. Without it, the empty
            // reference below would say nothing about reuse.
            ASSERT_EQ(manager().GetInputHandleByFingerId(*c.samePointer), handle);
        }
        EXPECT_EQ(ref.get(), nullptr);
        EXPECT_FALSE(ref);
        // The pointer id must survive the end of the press, although the handle now serves another
        // one.
        EXPECT_EQ(ref.inputId(), c.pointer) << "still says which pointer it was taken for";
        try {
            (void)ref->position();
            ADD_FAILURE() << "no error";
        } catch (const eng::NullReference& e) {
            EXPECT_NE(std::string(e.what()).find("'held'"), std::string::npos) << e.what();
        }
        if (c.samePointer) {
            EXPECT_TRUE(kc::InputHandleRef(*handle)) << "a reference taken now is live";
        }

        // Back to no pointer at all for the next case.
        frame([](eng::Input& in) {
            in.setMousePresent(false);
            // Loops over a copy of the touch list, because touchEvent may change the list while it
            // is being read.
            for (const eng::Touch& t : std::vector<eng::Touch>(in.touches()))
                in.touchEvent(t.fingerId, TouchPhase::Ended, t.position);
        });
        // Ended touches keep their handles until this following frame, and the next case needs
        // every handle back in the pool.
        frame();
        ASSERT_EQ(manager().inputHandleCount(), 0);
    }
}
