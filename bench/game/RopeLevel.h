#pragma once

#include <filesystem>

// A generated level for the scaling benchmarks: `hostages` hostages, each hung from its own mount by one
// rope of kLinksPerRope links laid out tilted, so that all swing from the first frame; rows of them fill the
// play area, clear of each other as they swing. The file goes into a scratch asset folder (links to the
// shipped assets beside it, as --level takes only files of the asset folder), which is the engine's asset
// folder while the RopeLevel lives.
namespace bench {

constexpr int kLinksPerRope = 20;

class RopeLevel {
public:
    explicit RopeLevel(int hostages);
    ~RopeLevel();
    RopeLevel(const RopeLevel&) = delete;
    RopeLevel& operator=(const RopeLevel&) = delete;

    // The level as --level names it inside the scratch asset folder.
    std::filesystem::path Asset() const { return "bench-levels/ropes.json"; }

private:
    std::filesystem::path dir_;
    std::filesystem::path previousAssets_;
};

}  // namespace bench
