// The preference store in the browser: a file in the folder that web_pre.js mounts on
// IndexedDB (read before main), copied back to IndexedDB after every write, so a reload or a
// closed tab keeps what was saved.
#pragma once

#include <string>

#include "engine/core/preferences.h"

namespace eng {

class WebPreferenceStorage final : public PreferenceStorage {
public:
    /// `path` lies in the IndexedDB folder (web_pre.js: Module.saveFolder, "/save").
    explicit WebPreferenceStorage(std::string path) : file_(std::move(path)) {}
    PreferenceBytes read() override { return file_.read(); }
    std::string write(const std::string& bytes) override;
    std::string keepBroken(const std::string& bytes, std::string& reason) override;
    std::string describe() const override { return "IndexedDB " + file_.describe(); }

private:
    FilePreferenceStorage file_;
};

}  // namespace eng
