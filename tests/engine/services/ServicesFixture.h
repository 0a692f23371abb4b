/*
 * Gives a service test an empty scratch folder and a record of what reaches the journal. SetUp
 * points Paths at the folder and hooks the listener, the test drives services and reads events
 * back by kind, and TearDown undoes both before deleting the folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Journal.h"
#include "engine/core/Paths.h"
#include "engine/services/SdkSettings.h"

namespace engine::test {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    // parse throws on a malformed or blank line, so a torn log fails the test instead of being
    // skipped.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A scratch folder as data and config folder, and the journal's events collected.
class ServicesFixture : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        static int serial = 0;
        // The process id keeps parallel runs apart and the counter separates tests within one
        // process.
        dir_ = std::filesystem::temp_directory_path() / fmt::format("ropeshot-services-{}-{}", getpid(), serial++);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Paths::SetOverride(dir_);
        Journal::SetListener([this](std::string_view kind, const Json& value) {
            events_.push_back({{"kind", kind}, {"value", value}});
        });
    }
    void TearDown() override {
        // The listener captures this, so it must be gone before the fixture is destroyed.
        Journal::SetListener(nullptr);
        Paths::ClearOverride();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path SettingsFile() const { return dir_ / SdkSettings::kFileName; }
    void WriteSettings(std::string_view text) const { std::ofstream(SettingsFile()) << text; }

    // Hides the Journal type for plain lookups here; Journal::SetListener still compiles because
    // lookup before :: ignores functions.
    std::vector<Json> Journal(std::string_view kind) const {
        std::vector<Json> values;
        for (const Json& e : events_) {
            if (e["kind"] == kind) values.push_back(e["value"]);
        }
        return values;
    }

    std::filesystem::path dir_;
    std::vector<Json> events_;
};

}  // namespace engine::test
