// Templates: an object hierarchy written in its own file ("templates/bubble.json"), loaded
// once per asset store and shared. Placed templates and Engine::instantiate copy it; the
// template itself is in no scene and never active.
#pragma once

#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/object.h"

namespace eng {

class TemplateAsset final : public Asset {
public:
    explicit TemplateAsset(std::unique_ptr<GameObject> root);
    ~TemplateAsset() override;

    GameObject& root() const { return *root_; }
    const TypeInfo& typeInfo() const override;

    /// Builds the file's object with a SceneLoader; its errors name the template file.
    static std::shared_ptr<TemplateAsset> loadFile(const std::string& fullPath,
                                                   const std::string& path, LoadContext& ctx,
                                                   const std::string& jsonPath);

private:
    std::unique_ptr<GameObject> root_;
};

}  // namespace eng
