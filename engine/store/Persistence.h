#pragma once

namespace engine {

// What it takes for files written under the user folders to outlive the game: nothing on the desktop, whose
// files are on disk once written (Persistence.cpp); in the browser they live in memory until they are written
// out to IndexedDB, which happens asynchronously (Persistence.web.cpp with web/storage.js).
class Persistence {
public:
    // Before the first store opens (later calls do nothing): logs it when the platform keeps nothing.
    static void Start();
    // After a store save: starts writing what was saved to lasting storage.
    static void Flush();
};

}  // namespace engine
