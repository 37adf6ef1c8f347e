#include "engine/core/asset.h"

#include <fstream>
#include <sstream>

namespace eng {

std::string fileStem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::filesystem::path AssetStore::resolve(const std::string& path) const {
    std::filesystem::path p(path);
    // Content paths stay inside the content folders.
    if (p.is_absolute()) return std::filesystem::exists(p) ? p : std::filesystem::path{};
    for (auto& part : p)
        if (part == "..") return {};
    for (auto& root : roots_) {
        auto full = root / p;
        std::error_code ec;
        if (std::filesystem::is_regular_file(full, ec)) return full;
    }
    return {};
}

Json AssetStore::readJson(const std::string& path) const {
    auto full = resolve(path);
    if (full.empty()) throw DataError(path, "", "an existing content file");
    std::ifstream in(full, std::ios::binary);
    if (!in) throw DataError(path, "", "a readable file");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        std::string msg = e.what();
        auto at = msg.find("at line");
        throw DataError(path, "",
                        "valid JSON (" + (at != std::string::npos ? msg.substr(at) : msg) + ")");
    }
}

}  // namespace eng
