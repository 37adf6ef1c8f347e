#include "engine/core/template_asset.h"

#include "engine/core/component.h"
#include "engine/core/scene_loader.h"

namespace eng {

TemplateAsset::TemplateAsset(std::unique_ptr<GameObject> root) : root_(std::move(root)) {}
TemplateAsset::~TemplateAsset() = default;

const TypeInfo& TemplateAsset::typeInfo() const {
    // Not in the type registry: a template is only ever reached by its file path.
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = "TemplateAsset";
        i.kind = TypeKind::Asset;
        return i;
    }();
    return info;
}

std::shared_ptr<TemplateAsset> TemplateAsset::loadFile(const std::string&, const std::string& path,
                                                       LoadContext& ctx, const std::string&) {
    return std::make_shared<TemplateAsset>(SceneLoader(*ctx.assets(), path).loadTemplateFile());
}

}  // namespace eng
