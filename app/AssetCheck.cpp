#include "app/AssetCheck.h"

#include <ostream>

#include "app/Registration.h"
#include "engine/assets/AssetCheck.h"

namespace ropeshot {
namespace {
size_t CountJsonFiles(const std::filesystem::path& dir) {
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") ++n;
    }
    return n;
}
}  // namespace

int CheckAssetFolder(const std::filesystem::path& assetDir, std::ostream& out, std::ostream& err) {
    RegisterAllTypes();
    const std::vector<std::string> errors = engine::CheckAssets(assetDir);
    for (const auto& e : errors) err << e << '\n';
    if (!errors.empty()) return 1;
    out << "assets OK (" << CountJsonFiles(assetDir) << " files)\n";
    return 0;
}

}  // namespace ropeshot
