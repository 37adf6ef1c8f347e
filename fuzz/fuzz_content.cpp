#include "fuzz/fuzz_content.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/runtime/runtime.h"
#include "game/game_module.h"

namespace fuzz {

namespace {

std::filesystem::path makeRoot() {
    // Types register into the one registry, as the runtime does at start.
    eng::registerEngineTypes(eng::TypeRegistry::get());
    kc::GameModule().registerTypes(eng::TypeRegistry::get());
    // Loaders log what they stand in for (a missing clip, a sprite); millions of inputs
    // would bury the fuzzer's own report.
    eng::setLogToStderr(false);

    // One folder per process: -jobs and -fork run several at once.
    std::string pattern = (std::filesystem::temp_directory_path() / "kc-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    std::filesystem::path root = pattern;
    static std::filesystem::path forCleanUp = root;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(forCleanUp, ec);
    });
    return root;
}

}  // namespace

const std::filesystem::path& contentRoot() {
    static const std::filesystem::path root = makeRoot();
    return root;
}

std::filesystem::path writeContent(const std::string& relPath, const uint8_t* data, size_t size) {
    std::filesystem::path full = contentRoot() / relPath;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return full;
}

eng::AssetStore freshStore() {
    eng::AssetStore store;
    store.setRoots({contentRoot(), KC_SOURCE_CONTENT});
    return store;
}

}  // namespace fuzz
