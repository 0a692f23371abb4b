/*
 * Feeds the asset loader a set of fixture files, first intact and then with one file damaged per
 * round, and expects LoadEverything to report no problem. The intact run is the baseline for the
 * damaged ones.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/AssetFixture.h"
#include "engine/assets/LoadHarness.h"

namespace asset_test {
namespace {

using ::testing::IsEmpty;

class AssetFuzzTest : public AssetFixture {
protected:
    void WriteFixtures(const std::vector<FixtureFile>& files) {
        for (const FixtureFile& f : files) Write(f.path, f.text);
    }
};

TEST_F(AssetFuzzTest, TheFixtureSetLoadsCleanly) {
    WriteFixtures(ReadFuzzFixtures());
    EXPECT_THAT(LoadEverything(dir_, true), IsEmpty());
    EXPECT_THAT(engine::CheckAssets(dir_), IsEmpty());
}

TEST_F(AssetFuzzTest, MutatedFilesNeverBreakTheLoader) {
    constexpr uint32_t kSeed = 20261223;
    constexpr int kMutations = 3000;
    const std::vector<FixtureFile> fixtures = ReadFuzzFixtures();
    std::vector<std::string> corpus;
    for (const FixtureFile& f : fixtures) corpus.push_back(f.text);
    fuzz::JsonMutator mutator(kSeed, corpus, AssetVocabulary());

    // The victim rotates by index: with 4 fixtures, rounds 0 to 5 damage files 0, 1, 2, 3, 0, 1.
    for (int i = 0; i < kMutations; ++i) {
        // One file damaged at a time; the others as they were, so references into it are exercised.
        const FixtureFile& victim = fixtures[static_cast<size_t>(i) % fixtures.size()];
        const std::string mutated = mutator.Mutate(victim.text);
        // Restores the whole set first, because the previous round's victim still holds its
        // damaged text on disk.
        WriteFixtures(fixtures);
        Write(victim.path, mutated);
        const std::vector<std::string> broken = LoadEverything(dir_, i % 10 == 0);
        if (!broken.empty()) {
            // Saved beside the scratch folder, not in it, since TearDown deletes that folder and
            // the text would go with it.
            const auto reproduction = dir_.parent_path() / ("ropeshot-fuzz-failure-" + std::to_string(i) + ".json");
            std::ofstream(reproduction, std::ios::binary) << mutated;
            ADD_FAILURE() << "mutation " << i << " of " << victim.path << " (seed " << kSeed << ", text in "
                          << reproduction << "): " << ::testing::PrintToString(broken);
            break;
        }
    }
}

}  // namespace
}  // namespace asset_test
