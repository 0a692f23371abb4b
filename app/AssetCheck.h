#pragma once

#include <filesystem>
#include <iosfwd>

namespace ropeshot {

// --check-assets: checks every file under the asset folder, prints each fault on `err` (or "assets OK
// (N files)" on `out`) and returns the exit code: 0 when all is well, 1 otherwise.
int CheckAssetFolder(const std::filesystem::path& assetDir, std::ostream& out, std::ostream& err);

}  // namespace ropeshot
