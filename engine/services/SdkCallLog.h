#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Where an SDK stand-in leaves its calls: one JSON object per line appended to a file under the data folder,
// and (unless the log is made file-only) the same object as an "analytics" event of the journal. Each
// object names the SDK and the call (or the event the SDK raised), then the call's arguments. A file that cannot be written costs one error line naming it; the calls still
// reach the journal and the SDK goes on as if the write had worked, as a real SDK gives no result back.
class SdkCallLog {
public:
    enum class Journaled { Yes, No };
    SdkCallLog(std::string sdk, std::filesystem::path file, Journaled journaled = Journaled::Yes);

    void Record(std::string_view call, nlohmann::json arguments = nlohmann::json::object());
    // An event the SDK raised: {"sdk": ..., "event": name, details...}.
    void RecordEvent(std::string_view event, nlohmann::json details = nlohmann::json::object());

    const std::filesystem::path& File() const { return file_; }
    // False once a write has failed; nothing more is tried for the run.
    bool Writable() const { return !failed_; }

private:
    bool Open();
    void Write(std::string_view what, std::string_view name, nlohmann::json arguments);

    std::string sdk_;
    std::filesystem::path file_;
    Journaled journaled_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace engine
