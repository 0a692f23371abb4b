/*
 * Checks where log lines end up and which directories the engine resolves. Lines sent through Log
 * are compared as heard by a listener, as held by a LogCapture and as read back from a file on
 * disk. The path cases change environment variables through EnvGuard, which puts them back when it
 * goes out of scope, and also set overrides on Paths, which are static and so outlive a single
 * scope.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "support/BrowserBuild.h"

namespace engine {
namespace {

TEST(Log, CaptureKeepsLinesWithTheirLevels) {
    std::vector<std::string> heard;
    const int key = Log::AddListener([&](const LogLine& line) { heard.push_back(line.text); });
    {
        LogCapture log;
        Log::Info("one {}", 1);
        Log::Warning("two");
        Log::Error("three {}", "x");
        EXPECT_EQ(log.Lines().size(), 3u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains("three x"));
        EXPECT_FALSE(log.Contains("four"));
    }
    // Removed before the next line is logged, so heard stays at three entries while the second
    // capture holds one.
    Log::RemoveListener(key);
    LogCapture log;
    Log::Info("unheard");
    EXPECT_EQ(heard, (std::vector<std::string>{"one 1", "two", "three x"}));
    EXPECT_EQ(log.Lines().size(), 1u) << "a new capture starts empty";
}

TEST(Log, FileGetsEveryLineWithItsPrefix) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("ropeshot-core-test-" + std::to_string(getpid())) / "sub" / "log.txt";
    // Clears the per-process folder two levels above the file, so OpenFile has to create the
    // missing directories itself.
    std::filesystem::remove_all(file.parent_path().parent_path());
    ASSERT_TRUE(Log::OpenFile(file));
    {
        LogCapture quiet;
        Log::Warning("to the file");
        Log::Info("plain");
    }
    Log::CloseFile();
    std::ifstream in(file);
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, "warning: to the file");
    EXPECT_EQ(b, "plain");
    std::filesystem::remove_all(file.parent_path().parent_path());
}

// Sets or clears environment variables for one test and puts them back after.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves its value; a later one would save the value the test
        // itself had set.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // nullopt records that the variable was unset, which differs from set but empty. The
            // text is copied because setenv may invalidate the pointer from getenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Paths, FollowXdgIgnoringRelativeValuesUnlessOverridden) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("its user folders are the page's, which the browser tests check");
    struct Row {
        const char* variable;
        std::filesystem::path (*dir)();
        const char* fallback;
    };
    for (Row row : {Row{"XDG_DATA_HOME", &Paths::DataDir, ".local/share"}, Row{"XDG_CONFIG_HOME", &Paths::ConfigDir, ".config"},
                    Row{"XDG_STATE_HOME", &Paths::StateDir, ".local/state"}}) {
        SCOPED_TRACE(row.variable);
        EnvGuard env;
        env.Set("HOME", "/home/tester");
        env.Set(row.variable, "/xdg/here");
        EXPECT_EQ(row.dir(), "/xdg/here/ropeshot");
        // A relative XDG_DATA_HOME is ignored and gives /home/tester/.local/share/ropeshot; empty
        // and unset values end the same way.
        env.Set(row.variable, "relative/dir");
        EXPECT_EQ(row.dir(), std::filesystem::path("/home/tester") / row.fallback / "ropeshot");
        env.Set(row.variable, "");
        EXPECT_EQ(row.dir(), std::filesystem::path("/home/tester") / row.fallback / "ropeshot");
        env.Set(row.variable, nullptr);
        EXPECT_EQ(row.dir(), std::filesystem::path("/home/tester") / row.fallback / "ropeshot");
        // The override is returned as it stands, without ropeshot appended, and wins over the
        // environment for all three directories.
        Paths::SetOverride("/data/dir");
        EXPECT_EQ(row.dir(), "/data/dir");
        Paths::ClearOverride();
        EXPECT_NE(row.dir(), "/data/dir");
    }
}

TEST(Paths, AssetDirComesFromTheOverrideThenTheEnvironment) {
    EnvGuard env;
    env.Set("ROPESHOT_ASSETS", "/assets/env");
    EXPECT_EQ(Paths::AssetDir(), "/assets/env");
    env.Set("ROPESHOT_ASSETS", nullptr);
    EXPECT_FALSE(Paths::AssetDir().empty());
    Paths::SetAssetDir("/assets/set");
    EXPECT_EQ(Paths::AssetDir(), "/assets/set");
}

}  // namespace
}  // namespace engine
