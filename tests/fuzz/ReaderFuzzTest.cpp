#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "fuzz/ByteMutator.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/JsonMutator.h"

namespace fuzz {
namespace {

using Check = std::function<std::vector<std::string>(std::string_view)>;
using Mutate = std::function<std::string(const std::string&)>;

// The seeds as they are, then `count` mutations of them in turn, each seed given the same seed of the
// random source on every run. The first input that breaks a promise is written beside the test's scratch
// folder for a rerun by hand (the libFuzzer entry of the reader takes it as it is).
void MutateAndCheck(const char* reader, const std::vector<std::string>& seeds, const Mutate& mutate, int count,
                    const Check& check) {
    ASSERT_FALSE(seeds.empty());
    engine::LogCapture quiet;
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::vector<std::string> broken = check(seeds[i]);
        ASSERT_TRUE(broken.empty()) << reader << " seed " << i << ": " << testing::PrintToString(broken);
    }
    for (int i = 0; i < count; ++i) {
        const std::string input = mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
        const std::vector<std::string> broken = check(input);
        engine::Log::ClearLines();
        if (broken.empty()) continue;
        const auto reproduction = std::filesystem::path(testing::TempDir()) /
                                  ("ropeshot-fuzz-" + std::string(reader) + "-" + std::to_string(i));
        std::ofstream(reproduction, std::ios::binary) << input;
        ADD_FAILURE() << reader << ": mutation " << i << " (input in " << reproduction
                      << "): " << testing::PrintToString(broken);
        return;
    }
}

Mutate Json(uint32_t seed, const std::vector<std::string>& seeds, JsonVocabulary vocabulary) {
    auto mutator = std::make_shared<JsonMutator>(seed, seeds, std::move(vocabulary));
    return [mutator](const std::string& text) { return mutator->Mutate(text); };
}

TEST(ReaderFuzzTest, Scripts) {
    std::vector<std::string> seeds = Seeds(SeedDir("scripts"));
    for (const std::string& s : Seeds(std::filesystem::path(ROPESHOT_E2E_DIR) / "levels")) seeds.push_back(s);
    MutateAndCheck("scripts", seeds, Json(20261225, seeds, ScriptVocabulary()), 4000, CheckScript);
}

TEST(ReaderFuzzTest, LevelsAndTemplates) {
    const std::vector<std::string> seeds = Seeds(SeedDir("levels"));
    MutateAndCheck("levels", seeds, Json(20261226, seeds, LevelVocabulary()), 300, CheckLevel);
    const std::vector<std::string> leaks = EndAssetWorld();
    EXPECT_TRUE(leaks.empty()) << testing::PrintToString(leaks);
}

TEST(ReaderFuzzTest, Scenes) {
    const std::vector<std::string> seeds = Seeds(SeedDir("scenes"));
    MutateAndCheck("scenes", seeds, Json(20261227, seeds, LevelVocabulary()), 100, CheckScene);
    const std::vector<std::string> leaks = EndAssetWorld();
    EXPECT_TRUE(leaks.empty()) << testing::PrintToString(leaks);
}

TEST(ReaderFuzzTest, Settings) {
    const std::vector<std::string> seeds = Seeds(SeedDir("settings"));
    std::vector<std::string> texts;
    for (const std::string& s : seeds) texts.push_back(s.substr(s.find('\n') + 1));
    auto mutator = std::make_shared<JsonMutator>(20261228, texts, SettingsVocabulary());
    // The first line names the kind of settings file and stays as it is.
    const Mutate mutate = [mutator](const std::string& seed) {
        const size_t newline = seed.find('\n');
        return seed.substr(0, newline + 1) + mutator->Mutate(seed.substr(newline + 1));
    };
    MutateAndCheck("settings", seeds, mutate, 2000, CheckSettings);
}

TEST(ReaderFuzzTest, StoreFiles) {
    const std::vector<std::string> seeds = Seeds(SeedDir("store"));
    auto mutator = std::make_shared<ByteMutator>(20261229, seeds);
    MutateAndCheck("store", seeds, [mutator](const std::string& bytes) { return mutator->Mutate(bytes); }, 600,
                   CheckStore);
}

}  // namespace
}  // namespace fuzz
