/*
 * Gives a test its own data folder, store file and journal listener, and takes them down again at
 * the end. The constructor already opens the store, and Quit and Launch then alternate to play
 * process ends and starts.
 */
#include "support/ScratchRun.h"

#include <unistd.h>

#include <fstream>

#include <fmt/format.h>

#include "engine/core/Journal.h"
#include "engine/core/Paths.h"
#include "engine/services/SdkSettings.h"
#include "engine/store/Prefs.h"

namespace game::test {

ScratchRun::ScratchRun() {
    static int serial = 0;
    // The process id separates suites running at once, the serial separates instances within one
    // process.
    dir_ = std::filesystem::temp_directory_path() / fmt::format("ropeshot-game-{}-{}", getpid(), serial++);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Paths::SetOverride(dir_);
    // The listener holds this object's address, so the destructor has to remove it.
    engine::Journal::SetListener(
        [this](std::string_view kind, const nlohmann::json& value) { events_.emplace_back(kind, value); });
    Launch();
}

ScratchRun::~ScratchRun() {
    Quit();
    engine::Journal::SetListener(nullptr);
    engine::Paths::ClearOverride();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

void ScratchRun::Launch() {
    store_ = engine::KeyValueStore::Open(dir_ / "progress.db");
    engine::Prefs::Bind(store_.get());
}

void ScratchRun::Quit() {
    // Makes a second Quit harmless, as when the destructor follows a test's own.
    if (!store_) return;
    store_->Save();
    engine::Prefs::Bind(nullptr);
    store_.reset();
}

void ScratchRun::WriteSettings(const nlohmann::json& settings) const {
    std::ofstream(dir_ / engine::SdkSettings::kFileName) << settings.dump();
}

std::vector<nlohmann::json> ScratchRun::Journal(std::string_view kind) const {
    std::vector<nlohmann::json> values;
    for (const auto& [k, v] : events_) {
        if (k == kind) values.push_back(v);
    }
    return values;
}

std::vector<std::string> ScratchRun::SdkCalls() const {
    std::vector<std::string> calls;
    for (const nlohmann::json& v : Journal("analytics")) {
        calls.push_back(v["sdk"].get<std::string>() + "." + v["call"].get<std::string>());
    }
    return calls;
}

}  // namespace game::test
