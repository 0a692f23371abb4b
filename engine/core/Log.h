#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The one platform log: every line goes to standard error, to the log file when one is open, and to the
// listeners (the headless report and tests read lines back through a listener or Lines()).
class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Opens (appending) the log file; the directory is created. Returns false when it cannot be written.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();

    // Lines kept in memory since the last ClearLines(); bounded so a long run cannot grow without end.
    static const std::vector<LogLine>& Lines();
    static void ClearLines();

    // Standard error output can be silenced (tests that provoke expected errors); the lines are still kept.
    static void SetEchoToStderr(bool echo);

    using Listener = std::function<void(const LogLine&)>;
    // Returns a key for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int key);
};

// Silences standard error for the lifetime of the guard and clears the kept lines, so a test can provoke an
// error and then assert on Log::Lines().
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return Log::Lines(); }
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;

private:
    bool previousEcho_;
};

}  // namespace engine
