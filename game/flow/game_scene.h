// The scenes that code names directly, and the rule that turns them into scene names.
#pragma once

#include <string>

#include "engine/core/fields.h"

namespace eng {
class Component;
}

namespace kc {

/// Stored by number in scenes and assets: the numbers never change.
enum class GameScene : int {
    None = 0,
    StartCuisine = 1,
    StartWashHands = 2,
    StartRewindChrono = 3,
    Intro = 4,  // obsolete: no code refers to it
    Donate = 5,
    ResultatBanane = 6,
    ResultatRoll = 7,
    Timer = 8,
    EndDoor = 9,
    EndWin = 10,
    Title = 11,
};

class GameSceneManager;

namespace GameSceneUtils {
/// "_" before every capital letter but the first, then lower case: "EndDoor" -> "end_door".
std::string ToUnderscores(const std::string& input);
/// The value's scene name; a number outside the enumeration gives its digits.
std::string GetSceneName(GameScene scene);
/// `asker` is named in the error when the scene is not in the build list.
void LoadScene(GameSceneManager& manager, GameScene scene, const eng::Component* asker = nullptr);
void PreloadScene(GameSceneManager& manager, GameScene scene,
                  const eng::Component* asker = nullptr);
}  // namespace GameSceneUtils

namespace SceneUtils {
/// The file name without extension of the scene at a build index ("" if none).
std::string NameFromBuildIndex(int buildIndex);
}  // namespace SceneUtils

}  // namespace kc

KC_ENUM(kc::GameScene, {"None", 0}, {"StartCuisine", 1}, {"StartWashHands", 2},
        {"StartRewindChrono", 3}, {"Intro", 4}, {"Donate", 5}, {"ResultatBanane", 6},
        {"ResultatRoll", 7}, {"Timer", 8}, {"EndDoor", 9}, {"EndWin", 10}, {"Title", 11})
