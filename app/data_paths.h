// Where the game's content and packaged resources are: beside an installed game
// (<prefix>/share/kitchen-clock, found from the executable's own place, so any prefix
// works), else in the build and source trees it was built from.
#pragma once

#include <string>
#include <vector>

namespace app {

struct DataPaths {
    std::vector<std::string> contentRoots;  ///< built content first, then the sources'
    std::string resourceDir;
};

/// The installed layout when the executable sits in <prefix>/bin with its data in
/// <prefix>/share/kitchen-clock, else the build tree's (the arguments).
DataPaths findDataPaths(const std::string& buildContent, const std::string& sourceContent,
                        const std::string& buildResources);

}  // namespace app
