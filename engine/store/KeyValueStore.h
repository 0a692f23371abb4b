#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's persistent progress: 32-bit integers under text keys, kept in one SQLite file. Every value is
// cached at open, so reads never touch the disk; writes wait in memory until Save(), which commits them all
// in one durable transaction. Main thread only.
//
// Open() never fails. A file that is not a usable store (not a database, damaged, a database of another
// shape, a folder or a FIFO) is moved aside next to itself, as it was found, and the store starts from
// defaults; a file that cannot be written leaves the store in memory for the run, and every Save() with
// something to save then fails. Either way one error line names the file and the cause.
class KeyValueStore {
public:
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<KeyValueStore> InMemory();

    // Saves what is pending; a failure is logged by Save().
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Pending writes are visible at once.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    // Pending until the next Save().
    void SetInt(std::string_view key, int32_t value);

    // Returns once every pending write is on permanent storage. On failure logs one line, keeps the writes
    // pending and returns false; so does a store whose file could not be used. InMemory() has nowhere
    // further to write and returns true.
    bool Save();

    std::map<std::string, int32_t> All() const;
    bool IsPersistent() const { return db_ != nullptr; }
    // The file asked for, also when the store fell back to memory; empty for InMemory().
    const std::filesystem::path& File() const { return file_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    using Values = std::map<std::string, int32_t, std::less<>>;

    enum class OpenOutcome { Ready, NotAStore, Unwritable };

    explicit KeyValueStore(std::filesystem::path file);

    // Opens the file for reading and writing and loads every value; leaves the store untouched unless Ready.
    OpenOutcome TryOpen(std::string& problem);
    static OpenOutcome CheckFileType(const std::filesystem::path& file, std::string& problem);
    bool WritePending(std::string& problem);

    std::filesystem::path file_;
    // Declared before the statements so that they are finalized before the connection closes.
    Database db_;
    Statement begin_;
    Statement upsert_;
    Statement commit_;
    Statement rollback_;
    Values values_;
    Values pending_;
    bool unsavedReported_ = false;
};

}  // namespace engine
