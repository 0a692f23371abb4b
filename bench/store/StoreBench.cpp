#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder on the disk that temp_directory_path names; the figures are only as good as its sync.
class ScratchDir {
public:
    ScratchDir() : path_(fs::temp_directory_path() / fmt::format("ropeshot-bench-store-{}", getpid())) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(fmt::format("CustomPlayerType{}UnlockStatus", i));
    return keys;
}

// Every iteration writes new values: a write equal to the stored value leaves nothing to save.
void SaveKeys(benchmark::State& state, int count) {
    ScratchDir dir;
    auto store = engine::KeyValueStore::Open(dir.Path() / "store.db");
    if (!store->IsPersistent()) {
        state.SkipWithError("the store fell back to memory");
        return;
    }
    const auto keys = Keys(count);
    int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : keys) store->SetInt(key, round);
        if (!store->Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void StoreSave20(benchmark::State& state) {
    SaveKeys(state, 20);
}
BENCHMARK(StoreSave20)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The game's usual pattern: a counter written, then saved at once.
void StoreSave1(benchmark::State& state) {
    SaveKeys(state, 1);
}
BENCHMARK(StoreSave1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor under any durable save on this disk: 4 KB written and synced, in place (FsyncOnly) or appended
// so that the file grows (FsyncAppend), as the write-ahead log does between checkpoints. A grown file also
// makes the file system commit its new size.
void SyncPages(benchmark::State& state, bool append) {
    ScratchDir dir;
    const fs::path file = dir.Path() / "sync.bin";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot create the scratch file");
        return;
    }
    constexpr off_t kLogBytes = 4 * 1024 * 1024;
    std::vector<char> page(4096, 'p');
    off_t offset = 0;
    for (auto _ : state) {
        page[0] = static_cast<char>(page[0] + 1);
        if (pwrite(fd, page.data(), page.size(), offset) != static_cast<ssize_t>(page.size()) ||
            fdatasync(fd) != 0) {
            state.SkipWithError("write or sync failed");
            break;
        }
        if (append && (offset += static_cast<off_t>(page.size())) >= kLogBytes) {
            state.PauseTiming();
            offset = 0;
            if (ftruncate(fd, 0) != 0) state.SkipWithError("truncate failed");
            state.ResumeTiming();
        }
    }
    close(fd);
}

void FsyncOnly(benchmark::State& state) {
    SyncPages(state, false);
}
BENCHMARK(FsyncOnly)->UseRealTime()->Unit(benchmark::kMicrosecond);

void FsyncAppend(benchmark::State& state) {
    SyncPages(state, true);
}
BENCHMARK(FsyncAppend)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A read from a store file holding the game's thirty-odd keys, as loaded at open.
void StoreGetInt(benchmark::State& state) {
    ScratchDir dir;
    const fs::path file = dir.Path() / "store.db";
    {
        auto writer = engine::KeyValueStore::Open(file);
        for (const std::string& key : Keys(24)) writer->SetInt(key, 1);
        for (const char* key : {"Level", "Coins", "Keys", "CurrentLevelNumber", "AllLevelsCompleted",
                                "GiftPercents", "vibro_enabled", "Analytics_LevelPreviousNumber"}) {
            writer->SetInt(key, 3);
        }
    }
    auto store = engine::KeyValueStore::Open(file);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("CurrentLevelNumber"));
}
BENCHMARK(StoreGetInt);

}  // namespace

BENCHMARK_MAIN();
