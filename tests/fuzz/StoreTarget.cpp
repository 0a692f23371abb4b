/*
 * Writes the input as a store file and takes it through open, save and reopen. The first open may
 * move the file aside, and the moved file is then compared with the input bytes. A probe value is
 * saved along with whatever was read, and the second open must return exactly that set. The folder
 * is wiped at the start, so the files counted in it stem from this input.
 */
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Asides(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // SQLite names its side files after the database, so progress.db.corrupt-1-wal belongs to
        // progress.db.corrupt-1 and must not count as a second file moved aside.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("progress.db.corrupt-") && !companion) found.push_back(entry.path());
    }
    return found;
}

std::vector<std::string> ErrorLines(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

}  // namespace

// Whatever the file holds, the store opens: either as a store whose values survive a save and a reopen, or,
// when the file is no usable store, after moving it aside exactly as it was and starting empty. A file in a
// writable folder never leaves the run unable to save.
std::vector<std::string> CheckStore(std::string_view bytes) {
    const fs::path dir = ScratchDir() / "store";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "progress.db";
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    std::vector<std::string> broken;
    std::map<std::string, int32_t> values;
    try {
        engine::LogCapture log;
        auto store = engine::KeyValueStore::Open(file);
        CheckReportable(ErrorLines(log), broken);
        // A store kept in memory has no file to save to or reopen, so the checks below would mean
        // nothing.
        if (!store->IsPersistent()) {
            broken.push_back("kept in memory only: " + (ErrorLines(log).empty() ? "" : ErrorLines(log).front()));
            return broken;
        }
        const std::vector<fs::path> asides = Asides(dir);
        if (asides.size() > 1) broken.push_back("moved aside twice");
        if (asides.size() == 1) {
            if (ReadBytes(asides[0]) != bytes) broken.push_back("the file moved aside is not the file as it was");
            if (!store->All().empty()) broken.push_back("values read from a file that was moved aside");
        }
        if (!ErrorLines(log).empty() && !ErrorLines(log).front().starts_with("store file " + file.string())) {
            broken.push_back("a line that does not name the file: " + ErrorLines(log).front());
        }
        // Taken before the probe is set. The expected set gets its own probe entry further down,
        // which replaces one the input may already have held.
        values = store->All();
        store->SetInt("FuzzProbe", 7);
        if (!store->Save()) broken.push_back("a save failed: " + (ErrorLines(log).empty() ? "" : ErrorLines(log).back()));
    } catch (const std::exception& e) {
        return {fmt::format("the store threw: {}", e.what())};
    }
    // The baseline for the reopen, for instance 1 if the input was moved aside. A different count
    // afterwards means that the store just saved was itself moved aside.
    const size_t asides = Asides(dir).size();
    // A fresh capture, so the lines quoted below come from the reopen alone.
    engine::LogCapture log;
    auto reopened = engine::KeyValueStore::Open(file);
    values["FuzzProbe"] = 7;
    if (!reopened->IsPersistent() || Asides(dir).size() != asides) {
        broken.push_back("the store the game saved cannot be used: " +
                         (ErrorLines(log).empty() ? "" : ErrorLines(log).front()));
    } else if (reopened->All() != values) {
        broken.push_back("the values read back after a save are not those saved");
    }
    return broken;
}

}  // namespace fuzz
