/*
 * Builds the options for in-process runs; the overload with events writes them to the script file,
 * then takes the rest from the overload with a seed.
 */
#include "HeadlessRun.h"

#include <fstream>

#include <gtest/gtest.h>

namespace ropeshot::test {

RunOptions HeadlessRun(const std::filesystem::path& dataDir, std::optional<uint64_t> seed) {
    RunOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = seed;
    return o;
}

RunOptions HeadlessRun(const std::filesystem::path& dataDir, const std::filesystem::path& scriptFile,
                       const nlohmann::json& events, uint64_t seed) {
    std::ofstream out(scriptFile);
    out << nlohmann::json{{"events", events}}.dump();
    // Closed before the check, so that a failed flush shows in the stream's state.
    out.close();
    EXPECT_TRUE(out) << "could not write " << scriptFile;
    RunOptions o = HeadlessRun(dataDir, seed);
    o.script = scriptFile;
    return o;
}

}  // namespace ropeshot::test
