/*
 * Sends each line in turn to standard error, the open file, the kept lines and the listeners, all
 * held in one process-wide state created on first use. LogCapture works on that same state, so its
 * queries see whatever was logged since the last clear, not only what its own scope wrote.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <utility>

namespace engine {
namespace {

constexpr size_t kMaxKeptLines = 100000;

struct LogState {
    std::vector<LogLine> lines;
    std::ofstream file;
    bool echo = true;
    int nextKey = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.echo) {
        // A string_view need not end in a null, so the length goes in as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << text << '\n';
        // Flushed per line, so the lines before a crash are already out of the stream's buffer.
        s.file.flush();
    }
    // Once the cap is reached the oldest lines stay and newer ones are not kept, though they still
    // reach the other outputs.
    if (s.lines.size() < kMaxKeptLines) s.lines.push_back({level, std::string(text)});
    // Copy: a listener may add or remove listeners.
    auto listeners = s.listeners;
    const LogLine line{level, std::string(text)};
    for (auto& [key, fn] : listeners) fn(line);
}

bool Log::OpenFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed open below.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Opening a stream that is already open fails, so the previous file is closed first.
    s.file.close();
    s.file.open(file, std::ios::app);
    return s.file.is_open();
}

void Log::CloseFile() { State().file.close(); }

const std::vector<LogLine>& Log::Lines() { return State().lines; }

void Log::ClearLines() { State().lines.clear(); }

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

int Log::AddListener(Listener listener) {
    LogState& s = State();
    const int key = s.nextKey++;
    s.listeners.emplace_back(key, std::move(listener));
    return key;
}

void Log::RemoveListener(int key) {
    auto& l = State().listeners;
    std::erase_if(l, [key](const auto& entry) { return entry.first == key; });
}

// The old echo setting is read before the body changes it, so nested captures restore in the right
// order.
LogCapture::LogCapture() : previousEcho_(State().echo) {
    Log::SetEchoToStderr(false);
    Log::ClearLines();
}

LogCapture::~LogCapture() { Log::SetEchoToStderr(previousEcho_); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : Log::Lines()) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const LogLine& line : Log::Lines()) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
