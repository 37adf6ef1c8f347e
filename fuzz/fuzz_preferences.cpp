// The preference store: the input as the stored bytes, read as at start, then one key set
// and saved. What is saved must read back clean with the same values.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/preferences.h"
#include "fuzz/fuzz_content.h"

namespace {

class MemoryStorage : public eng::PreferenceStorage {
public:
    explicit MemoryStorage(std::string bytes) : bytes_(std::move(bytes)) {}
    eng::PreferenceBytes read() override {
        return {eng::PreferenceBytes::State::Found, bytes_, ""};
    }
    std::string write(const std::string& bytes) override {
        bytes_ = bytes;
        return "";
    }
    std::string keepBroken(const std::string& bytes, std::string& reason) override {
        broken_ = bytes;
        return "memory.broken";
    }
    std::string describe() const override { return "memory"; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_, broken_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::contentRoot();  // the quiet log
    auto storage =
        std::make_unique<MemoryStorage>(std::string(reinterpret_cast<const char*>(data), size));
    MemoryStorage* stored = storage.get();
    eng::Preferences prefs(std::move(storage));
    prefs.setInt("fuzz", prefs.getInt("fuzz") + 1);
    prefs.save();

    std::vector<std::string> dropped;
    bool broken = true;
    std::map<std::string, std::string> strings;
    auto again = eng::Preferences::parse(stored->bytes(), dropped, broken, &strings);
    if (broken || !dropped.empty() || again != prefs.values() || strings != prefs.strings())
        std::abort();
    return 0;
}
