/*
 * Picks the installed data folder or the build tree's paths by taking the running executable's own
 * path and probing beside it for one built file.
 */
#include "app/data_paths.h"

#include <filesystem>
#include <system_error>

namespace app {

DataPaths findDataPaths(const std::string& buildContent, const std::string& sourceContent,
                        const std::string& buildResources) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Where this link cannot be read, ec is set and the arguments apply.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An executable in /usr/bin gives /usr, then /usr/share/kitchen-clock.
        const fs::path share = exe.parent_path().parent_path() / "share" / "kitchen-clock";
        if (fs::exists(share / "content" / "built" / "atlases" / "atlases.json", ec))
            return {
                {(share / "content" / "built").string(), (share / "content" / "source").string()},
                (share / "resources").string()};
    }
    return {{buildContent, sourceContent}, buildResources};
}

}  // namespace app
