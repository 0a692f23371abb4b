#include "engine/core/UserFolders.h"

namespace engine {
namespace {

// web/storage.js keeps this folder in IndexedDB; everything outside it lasts as long as the page.
const std::filesystem::path kPersistent = "/persistent";

}  // namespace

std::filesystem::path UserFolders::Data() { return kPersistent / "data"; }
std::filesystem::path UserFolders::Config() { return kPersistent / "config"; }
// The log needs no keeping: the browser's console has it too.
std::filesystem::path UserFolders::State() { return "/tmp/ropeshot"; }

}  // namespace engine
