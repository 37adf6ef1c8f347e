/*
 * Converts between enumeration values, build indices and the scene names that GameSceneManager
 * works with. The load and preload helpers only translate the value and pass it on, so refusing
 * unknown names is left to the manager.
 */
#include "game/flow/game_scene.h"

#include <cctype>

#include "game/flow/game_scene_manager.h"

namespace kc {

std::string GameSceneUtils::ToUnderscores(const std::string& input) {
    std::string out;
    for (size_t i = 0; i < input.size(); ++i) {
        char c = input[i];
        if (i > 0 && c >= 'A' && c <= 'Z') out += '_';
        // The cast matters because tolower is undefined for negative char values.
        out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string GameSceneUtils::GetSceneName(GameScene scene) {
    for (auto& [name, value] : eng::EnumInfo<GameScene>::values)
        if (value == int(scene)) return ToUnderscores(name);
    // A stored number such as 42 becomes "42", which the manager refuses unless a scene has that
    // name.
    return std::to_string(int(scene));
}

void GameSceneUtils::LoadScene(GameSceneManager& manager, GameScene scene,
                               const eng::Component* asker) {
    manager.LoadScene(GetSceneName(scene), asker);
}

void GameSceneUtils::PreloadScene(GameSceneManager& manager, GameScene scene,
                                  const eng::Component* asker) {
    manager.PreloadScene(GetSceneName(scene), asker);
}

std::string SceneUtils::NameFromBuildIndex(int buildIndex) {
    std::string path = eng::engine().scenes.scenePathByBuildIndex(buildIndex);
    size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folders are cut off, so a dot in a folder name can't shorten the result.
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace kc
