/*
 * Builds one JSON object per call or event, hands it to the journal if asked, and appends it to
 * the file, which is opened on the first write. The first failure sets failed_, after which the
 * file is left alone and no further error is logged.
 */
#include "engine/services/SdkCallLog.h"

#include <system_error>

#include "engine/core/Journal.h"
#include "engine/core/Log.h"

namespace engine {

SdkCallLog::SdkCallLog(std::string sdk, std::filesystem::path file, Journaled journaled)
    : sdk_(std::move(sdk)), file_(std::move(file)), journaled_(journaled) {}

bool SdkCallLog::Open() {
    if (out_.is_open()) return true;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        Log::Error("{}: cannot create the folder for the {} SDK's calls: {}", file_.string(), sdk_, ec.message());
        return false;
    }
    // Append mode keeps the lines of earlier runs.
    out_.open(file_, std::ios::app);
    if (!out_) {
        Log::Error("{}: cannot open the {} SDK's call log for writing", file_.string(), sdk_);
        return false;
    }
    return true;
}

void SdkCallLog::Record(std::string_view call, nlohmann::json arguments) { Write("call", call, std::move(arguments)); }

void SdkCallLog::RecordEvent(std::string_view event, nlohmann::json details) {
    Write("event", event, std::move(details));
}

void SdkCallLog::Write(std::string_view what, std::string_view name, nlohmann::json arguments) {
    nlohmann::json entry = {{"sdk", sdk_}, {what, name}};
    // In the attribution log, Record("set_debug", {{"debug", true}}) gives
    // {"call":"set_debug","debug":true,"sdk":"attribution"}. An argument named like one of the
    // first two keys would replace it.
    for (auto& [key, value] : arguments.items()) entry[key] = std::move(value);
    if (journaled_ == Journaled::Yes) Journal::Record("analytics", entry);
    if (failed_) return;
    if (!Open()) {
        failed_ = true;
        return;
    }
    // Flushed per line, so a killed process keeps every call made before it.
    out_ << entry.dump() << '\n' << std::flush;
    if (!out_) {
        Log::Error("{}: writing the {} SDK's call log failed", file_.string(), sdk_);
        failed_ = true;
    }
}

}  // namespace engine
