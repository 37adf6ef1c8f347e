// kc_manifest: writes the manifest of the binary content the build made, so that the game
// refuses a file that was damaged after the build (see engine/core/content_manifest.h).
//
//   kc_manifest --root <build>/content [FOLDER...]
//
// Lists every picture, font and sound file directly in each FOLDER of the root (atlases,
// fonts, sounds, voice) with its size and hash, in <root>/manifest.json.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/content_manifest.h"
#include "engine/core/error.h"
#include "engine/core/json_read.h"

namespace fs = std::filesystem;

namespace {

// What the game decodes itself; JSON files are parsed safely and left out.
bool isBinaryContent(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".png" || ext == ".ttf" || ext == ".otf" || ext == ".ogg" || ext == ".wav";
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--root") && i + 1 < argc)
            root = argv[++i];
        else if (argv[i][0] != '-')
            folders.push_back(argv[i]);
        else
            root.clear(), i = argc;
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: kc_manifest --root DIR [FOLDER...]\n");
        return 2;
    }
    try {
        std::map<std::string, eng::ContentManifest::Entry> files;
        for (const std::string& folder : folders) {
            std::error_code ec;
            if (!fs::is_directory(fs::path(root) / folder, ec)) continue;
            // Scene families keep their sounds in subfolders (sounds/beasts/squish.ogg).
            for (const auto& f : fs::recursive_directory_iterator(fs::path(root) / folder)) {
                if (!f.is_regular_file() || !isBinaryContent(f.path())) continue;
                const std::string rel = fs::relative(f.path(), fs::path(root)).generic_string();
                const std::string bytes = eng::readFileBytes(f.path(), f.path().string());
                files[rel] = {bytes.size(), eng::contentHash(bytes)};
            }
        }
        // Written beside and renamed: a cut run never leaves half a manifest.
        const fs::path out = fs::path(root) / eng::ContentManifest::kFileName;
        const fs::path temp = out.string() + ".tmp";
        const std::string text = eng::ContentManifest::toJson(files).dump(2) + "\n";
        std::FILE* f = std::fopen(temp.string().c_str(), "wb");
        bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (f && std::fclose(f) != 0) written = false;
        if (!written) {
            std::fprintf(stderr, "kc_manifest: cannot write %s\n", temp.string().c_str());
            return 1;
        }
        fs::rename(temp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kc_manifest: %s\n", e.what());
        return 1;
    }
    return 0;
}
