#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Where an SDK stand-in leaves its calls: one JSON object per line appended to a file under the data folder,
// and the same object as an "analytics" event of the journal. Each object names the SDK and the call,
// then the call's arguments. A file that cannot be written costs one error line naming it; the calls still
// reach the journal and the SDK goes on as if the write had worked, as a real SDK gives no result back.
class SdkCallLog {
public:
    SdkCallLog(std::string sdk, std::filesystem::path file);

    void Record(std::string_view call, nlohmann::json arguments = nlohmann::json::object());

    const std::filesystem::path& File() const { return file_; }
    // False once a write has failed; nothing more is tried for the run.
    bool Writable() const { return !failed_; }

private:
    bool Open();

    std::string sdk_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace engine
