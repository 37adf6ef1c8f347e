/*
 * Makes the interface's component types known to the engine's type registry, through one function
 * that takes the registry and passes it on. Related types are registered together, a group per
 * call: bubbles, task messages, cursors, texts, touch reactions, sprite buttons, pause and quit
 * dialogs, and the recipe book. No state is kept here, so whoever owns the registry decides when
 * this runs.
 */
#include "game/game_registration.h"
#include "game/ui/animated_ellipsis.h"
#include "game/ui/bubble.h"
#include "game/ui/bubble_behaviours.h"
#include "game/ui/bubble_demo.h"
#include "game/ui/bubble_manager.h"
#include "game/ui/bubble_messages.h"
#include "game/ui/cursor_manager.h"
#include "game/ui/cursor_markers.h"
#include "game/ui/idle_demonstration.h"
#include "game/ui/localized_text.h"
#include "game/ui/pause_dialog.h"
#include "game/ui/quit_dialogs.h"
#include "game/ui/recipe_book.h"
#include "game/ui/small_interface.h"
#include "game/ui/sprite_button.h"
#include "game/ui/sprite_button_feedback.h"
#include "game/ui/task_message_sequence.h"
#include "game/ui/touch_reactions.h"

namespace kc {

// The type names are template arguments, checked when this is compiled: a new component needs its
// header included above and its name added to one of the lists below. Renaming a class means
// changing its entry here too.
void registerUiTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<BubbleMessages, BubbleManager, Bubble, AnimatedEllipsis, BubbleDemo>(
        registry);
    eng::registerComponents<ActivateObjectIfBubbleIsActive, ClearBubblesOnDisable,
                            ClearPersistentBubblesOnEnable, DisableBubblesWhileActive>(registry);
    eng::registerComponents<TaskMessageSequence, SetHelpBubbleOnEnable, RemainingStepsMessage,
                            IdleDemonstration>(registry);
    eng::registerComponents<CursorManager, CursorGrab, CursorPoint, UICursorOverride,
                            ShowCursorOnlyIfObjectIsActive>(registry);
    eng::registerComponents<LocalizedText>(registry);
    eng::registerComponents<VersionText, ReplaceTextBasedOnPlatform, HideImageIfObjectIsActive,
                            HideTextObjectIsActive, DisableButtonInteractionIfLost,
                            ChangeSpriteDependingOfScene>(registry);
    eng::registerComponents<ObjectTouched, EcraseDeco, EcraseDecoTickle, tworeactions,
                            AddForceOnClick, IsKinematicOnClick, OnClickAnimatorTrigger, idleScript,
                            Touchgonextsprite>(registry);
    // The clock types are added by a function of their own, so their class names need not be
    // visible here; it must receive the same registry.
    registerClockTypes(registry);
    eng::registerComponents<SpriteButton, SpriteButtonPressedAnimation, SpriteButtonScaleFeedback,
                            ScaleColliderWhileSpriteButtonIsPressed>(registry);
    eng::registerComponents<PressPauseScript, SetObjectActiveIfPaused, PauseUI, PauseHands,
                            PauseHandsAnimation, QuitTheGameFromMainMenu, QuitTheGameDialog,
                            UI_EndWinRestartDialog>(registry);
    eng::registerComponents<OpenRecipeBook, BookNavigation, SwipePress, arrowBack, RecipeBookPages>(
        registry);
}

}  // namespace kc
