#include "engine/web/web_preferences.h"

#include <emscripten.h>

namespace eng {

namespace {

// Asynchronous: the file is written already; IndexedDB catches up a moment later.
void syncToIndexedDb() {
    EM_ASM({
        if (Module['kcSyncSaves']) Module['kcSyncSaves']();
    });
}

}  // namespace

std::string WebPreferenceStorage::write(const std::string& bytes) {
    std::string why = file_.write(bytes);
    if (why.empty()) syncToIndexedDb();
    return why;
}

std::string WebPreferenceStorage::keepBroken(const std::string& bytes, std::string& reason) {
    std::string where = file_.keepBroken(bytes, reason);
    if (!where.empty()) syncToIndexedDb();
    return where;
}

}  // namespace eng
