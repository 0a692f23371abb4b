/*
 * Holds what the fuzz targets share: reading seed files, choosing their folders, providing a
 * scratch folder and judging the lines a reader reports. Seeds reads its files through ReadBytes
 * in a fixed order, so mutations drawn from them repeat from run to run. CheckReportable appends
 * to the caller's list, while NamesFile only answers.
 */
#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace fuzz {

void CheckReportable(const std::vector<std::string>& lines, std::vector<std::string>& broken) {
    for (const std::string& line : lines) {
        // dump throws on a string that is not valid UTF-8, such as a lone 0xFF byte. The message
        // leaves the line itself out, since it could not be reported either.
        try {
            (void)nlohmann::json(line).dump();
        } catch (const std::exception&) {
            broken.push_back("a line that a JSON report cannot hold");
        }
    }
}

bool NamesFile(const std::vector<std::string>& lines, std::string_view file) {
    const std::string prefix = std::string(file) + ": ";
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(prefix); });
}

std::vector<std::string> Seeds(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // directory_iterator gives no fixed order, and seed numbers and mutations both depend on it.
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const auto& file : files) seeds.push_back(ReadBytes(file));
    return seeds;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path SeedDir(std::string_view reader) {
    if (reader == "levels") return std::filesystem::path(ROPESHOT_ASSET_DIR) / "levels";
    if (reader == "scenes") return std::filesystem::path(ROPESHOT_ASSET_DIR) / "scenes";
    return std::filesystem::path(ROPESHOT_TEST_DATA_DIR) / "fuzz" / reader;
}

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ec;
        // With the error code, a missing /dev/shm gives false instead of an exception, and the
        // temporary folder is used.
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        const auto made = base / ("ropeshot-fuzz-" + std::to_string(getpid()));
        // An earlier process with the same id may have left files here. The static runs this once,
        // so later calls keep the contents.
        std::filesystem::remove_all(made, ec);
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

}  // namespace fuzz
