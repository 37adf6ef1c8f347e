// What the fuzz targets share: every type of the engine and the game registered, a quiet
// log, and a content folder of the process's own searched before the source content/, into
// which each input is written as the file the real loader then reads. References inside an
// input (templates, clips, controllers) reach the real content files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/asset.h"

namespace fuzz {

/// The process's content folder (made, with the types registered, on the first call).
const std::filesystem::path& contentRoot();

/// Writes the input as the content file `relPath` (e.g. "scenes/fuzz.json"); returns its
/// full path.
std::filesystem::path writeContent(const std::string& relPath, const uint8_t* data, size_t size);

/// An asset store with nothing cached over the fuzz folder and the source content/: no input
/// sees what an earlier one loaded.
eng::AssetStore freshStore();

}  // namespace fuzz
