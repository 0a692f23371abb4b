#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/chrono.h>

#include "engine/core/Log.h"
#include "engine/store/FileSync.h"
#include "engine/store/Persistence.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using ValueMap = std::map<std::string, int32_t, std::less<>>;

// Write-ahead log with synchronous=FULL: a commit appends to the -wal file and syncs it once, and the commit
// is durable when that sync returns. A rollback journal costs three syncs per commit (the journal twice,
// then the database), and its commit, the journal's deletion, survives a power cut only with EXTRA's
// further directory sync. The game saves after most writes, so the one sync matters.
constexpr const char* kSetJournalMode = "PRAGMA journal_mode = WAL";
constexpr const char* kSetSynchronous = "PRAGMA synchronous = FULL";
// Only for a new store's file while it is built under a name of its own: until it takes the store's name
// nothing in it can be lost, and it is synced once, whole, before it does.
constexpr const char* kNoSync = "PRAGMA synchronous = OFF";
constexpr const char* kQuickCheck = "PRAGMA quick_check(1)";
constexpr const char* kListTables =
    "SELECT name FROM sqlite_schema"
    " WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Files that hold a database's unfinished or uncheckpointed transactions: they go wherever the database
// goes, since a stale log next to a fresh database would be replayed into it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Another process in the middle of a save holds the write lock for milliseconds; wait rather than give up.
constexpr int kBusyTimeoutMs = 2000;

// Whether a failure lies in the file's contents rather than around it. Only what the system or another
// process causes (no access, no space, a lock, memory) leaves the file where it is: everything else (damage,
// "unsupported file format", a schema SQLite cannot parse) would fail the same way at every launch, and no
// progress would ever be saved again.
bool IsDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

// SQLite's messages quote the file's own bytes (a damaged schema, a key), which need not be UTF-8; the lines
// go into JSON reports, so each byte that is not part of a UTF-8 sequence becomes '?'.
std::string Utf8Only(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        bool valid = length > 0 && i + length <= s.size();
        for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        if (valid && length > 1) {
            // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
            uint32_t code = lead & (0xffu >> (length + 1));
            for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3fu);
            static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = code >= kSmallest[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        }
        if (valid) {
            out.append(s.substr(i, length));
            i += length;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

// The connection's last error, with the operating system's reason when the error came from a system call.
std::string Describe(sqlite3* db) {
    std::string text = Utf8Only(sqlite3_errmsg(db));
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    const bool fromSystem = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                            primary == SQLITE_PERM || primary == SQLITE_READONLY;
    const int os = sqlite3_system_errno(db);
    if (fromSystem && os != 0) text += ": " + std::generic_category().message(os);
    return text;
}

struct Prepared {
    sqlite3_stmt* statement = nullptr;
    int code = SQLITE_OK;
};

Prepared Prepare(sqlite3* db, const char* sql) {
    Prepared p;
    p.code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &p.statement, nullptr);
    return p;
}

// Runs a statement whose rows, if any, are not needed.
int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a single-row pragma and returns its text.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = chars ? chars : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

int ListTables(sqlite3* db, std::vector<std::string>& names) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, kListTables, -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer beyond 32 bits";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "binary data";
        default:
            return "no value";
    }
}

// Reads every row into values. Rows that are not a text key with a 32-bit integer value are skipped (a
// file written by hand or by another program) and described in skipped, so one line can report them.
int LoadRows(sqlite3_stmt* select, ValueMap& values, size_t& skippedCount, std::string& firstSkipped) {
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const int keyType = sqlite3_column_type(select, 0);
        const int valueType = sqlite3_column_type(select, 1);
        const sqlite3_int64 value = sqlite3_column_int64(select, 1);
        const auto* keyChars = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto keySize = static_cast<size_t>(sqlite3_column_bytes(select, 0));
        const std::string key = keyChars ? std::string(keyChars, keySize) : std::string();
        const bool fits = valueType == SQLITE_INTEGER && value >= INT32_MIN && value <= INT32_MAX;
        if (keyType == SQLITE_TEXT && fits) {
            values.insert_or_assign(key, static_cast<int32_t>(value));
            continue;
        }
        if (skippedCount++ == 0) {
            firstSkipped = keyType == SQLITE_TEXT
                               ? fmt::format("key \"{}\" holds {}", Utf8Only(key), TypeName(valueType))
                               : fmt::format("a key of {}", TypeName(keyType));
        }
    }
    sqlite3_reset(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void ReportSkipped(const fs::path& file, size_t count, const std::string& first) {
    if (count == 0) return;
    Log::Error("store file {}: {} entr{} not a 32-bit integer under a text key and ignored (first: {})",
               file.string(), count, count == 1 ? "y is" : "ies are", first);
}

bool EnsureDirectory(const fs::path& dir, std::string& problem) {
    if (dir.empty()) return true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && !fs::is_directory(dir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) problem = ec.message();
    return !ec;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool MoveAside(const fs::path& file, fs::path& aside, std::string& problem) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::string base = fmt::format(".corrupt-{:%Y%m%dT%H%M%SZ}", fmt::gmtime(now));
    std::error_code ec;
    aside = WithSuffix(file, base);
    for (int n = 2; fs::exists(aside, ec); ++n) aside = WithSuffix(file, fmt::format("{}-{}", base, n));
    fs::rename(file, aside, ec);
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!ec && fs::exists(companion, ec)) fs::rename(companion, WithSuffix(aside, suffix), ec);
    }
    if (ec) problem = ec.message();
    return !ec;
}

// A file URI that opens the database as immutable: read without locks, without the -shm file that a
// write-ahead-log database otherwise needs and that a write-protected folder cannot hold.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        uri += plain ? std::string(1, c) : fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return uri + "?immutable=1";
}

bool ReadValues(const std::string& name, int flags, const fs::path& file, ValueMap& values) {
    sqlite3* raw = nullptr;
    sqlite3_stmt* select = nullptr;
    size_t skipped = 0;
    std::string first;
    const bool read = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr) == SQLITE_OK &&
                      sqlite3_prepare_v2(raw, kSelectAll, -1, &select, nullptr) == SQLITE_OK &&
                      LoadRows(select, values, skipped, first) == SQLITE_OK;
    sqlite3_finalize(select);
    sqlite3_close_v2(raw);
    if (read) ReportSkipped(file, skipped, first);
    if (!read) values.clear();
    return read;
}

// The values of a file that cannot be written, so a run in memory still starts from the player's progress.
// A plain read-only open sees a log left by a crash; the immutable one works where no -shm can be made.
ValueMap ReadOnly(const fs::path& file) {
    ValueMap values;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return values;
    if (!ReadValues(file.string(), SQLITE_OPEN_READONLY, file, values)) {
        ReadValues(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, file, values);
    }
    return values;
}

void RemoveWithCompanions(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanionSuffixes) fs::remove(WithSuffix(file, suffix), ec);
}

// A store that does not exist yet is built whole under a name of its own (its table, in write-ahead-log
// mode), synced once and linked to its name, and its folder synced: two syncs, where building it in place
// costs SQLite eight (the journal-mode change, the table's first commit, the log's creation). Linking never
// replaces a store another process made meanwhile. Any failure leaves the name as it was, for the usual
// open to create the file or to say why it cannot.
void CreateEmptyStore(const fs::path& file) {
    const fs::path temporary = WithSuffix(file, fmt::format(".new-{}", ::getpid()));
    RemoveWithCompanions(temporary);
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    bool built = sqlite3_open_v2(temporary.c_str(), &raw, flags, nullptr) == SQLITE_OK;
    std::string mode;
    built = built && Exec(raw, kNoSync) == SQLITE_OK && QueryText(raw, kSetJournalMode, mode) == SQLITE_OK &&
            mode == "wal" && Exec(raw, kCreateTable) == SQLITE_OK;
    // The last connection's close moves the log into the file and deletes it.
    built = sqlite3_close(raw) == SQLITE_OK && built;
    std::error_code ec;
    built = built && !fs::exists(WithSuffix(temporary, "-wal"), ec) && FileSync::Sync(temporary) &&
            ::link(temporary.c_str(), file.c_str()) == 0;
    RemoveWithCompanions(temporary);
    if (built) FileSync::SyncFolderOf(file);
}

}  // namespace

// SQLite cannot open a folder, and reads a FIFO or a device as whatever it gives; neither is a store, and
// in place of the file they would keep any progress from being saved again. A symbolic link stays where
// it is, whatever it leads to: it is how a player keeps the store elsewhere, on a disk not always there.
KeyValueStore::OpenOutcome KeyValueStore::CheckFileType(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(file, ec);
    if (ec || own.type() == fs::file_type::not_found || own.type() == fs::file_type::regular) return OpenOutcome::Ready;
    if (own.type() != fs::file_type::symlink) {
        problem = own.type() == fs::file_type::directory ? "a folder, not a file" : "not a regular file";
        return OpenOutcome::NotAStore;
    }
    const fs::file_status target = fs::status(file, ec);
    if (!ec && target.type() != fs::file_type::regular && target.type() != fs::file_type::not_found) {
        problem = "a link to something that is not a regular file";
        return OpenOutcome::Unwritable;
    }
    return OpenOutcome::Ready;
}

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {}

KeyValueStore::~KeyValueStore() {
    Save();
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore({}));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
    Persistence::Start();
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file));
    const std::string name = file.string();
    std::string problem;
    if (!EnsureDirectory(file.parent_path(), problem)) {
        Log::Error("store directory {} cannot be created ({}); progress of this run is kept in memory only",
                   file.parent_path().string(), problem);
        return store;
    }
    OpenOutcome outcome = CheckFileType(file, problem);
    if (outcome == OpenOutcome::Ready) {
        std::error_code ec;
        if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) CreateEmptyStore(file);
        outcome = store->TryOpen(problem);
    }
    if (outcome == OpenOutcome::NotAStore) {
        fs::path aside;
        std::string moveProblem;
        if (!MoveAside(file, aside, moveProblem)) {
            Log::Error(
                "store file {} is not a usable store ({}) and cannot be moved aside ({}); progress of "
                "this run is kept in memory only",
                name, problem, moveProblem);
            return store;
        }
        Log::Error("store file {} is not a usable store ({}); moved it to {} and started from defaults", name,
                   problem, aside.string());
        outcome = store->TryOpen(problem);
    }
    if (outcome != OpenOutcome::Ready) {
        Log::Error("store file {} cannot be written ({}); progress of this run is kept in memory only", name,
                   problem);
        store->values_ = ReadOnly(file);
    }
    return store;
}

KeyValueStore::OpenOutcome KeyValueStore::TryOpen(std::string& problem) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(file_.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        problem = raw ? Describe(raw) : sqlite3_errstr(rc);
        return OpenOutcome::Unwritable;
    }
    // SQLite quietly opens a write-protected file read-only.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        problem = "the file is read-only";
        return OpenOutcome::Unwritable;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Closing checkpoints and truncates the write-ahead log; a file found broken goes aside with its log as
    // it was, so that only happens once the file has proved to be a store.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto failure = [&](int code) {
        problem = Describe(raw);
        return IsDamage(code) ? OpenOutcome::NotAStore : OpenOutcome::Unwritable;
    };

    // Everything up to the journal mode only reads, so a damaged file is moved aside as it was found.
    std::string check;
    if ((rc = QueryText(raw, kQuickCheck, check)) != SQLITE_OK) return failure(rc);
    if (check != "ok") {
        problem = "integrity check failed: " + Utf8Only(check);
        return OpenOutcome::NotAStore;
    }
    std::vector<std::string> tables;
    if ((rc = ListTables(raw, tables)) != SQLITE_OK) return failure(rc);
    const bool fresh = tables.empty();
    if (!fresh && std::find(tables.begin(), tables.end(), "kv") == tables.end()) {
        problem = "a database without a kv table";
        return OpenOutcome::NotAStore;
    }

    // A file of another shape goes aside as it was found, so its shape is checked before the journal mode
    // changes, which writes to the file and adds a log beside it: preparing the statements fails on a kv
    // table of other columns, without a unique key, or a view.
    Prepared select{};
    Prepared upsert{};
    Statement selectOwner;
    Statement upsertOwner;
    auto prepareRows = [&]() -> std::optional<OpenOutcome> {
        select = Prepare(raw, kSelectAll);
        selectOwner.reset(select.statement);
        upsert = Prepare(raw, kUpsert);
        upsertOwner.reset(upsert.statement);
        for (const Prepared* p : {&select, &upsert}) {
            if (p->code == SQLITE_OK) continue;
            if ((p->code & 0xff) != SQLITE_ERROR) return failure(p->code);
            problem = fmt::format("its kv table has the wrong shape: {}", Utf8Only(sqlite3_errmsg(raw)));
            return OpenOutcome::NotAStore;
        }
        return std::nullopt;
    };
    if (!fresh) {
        if (auto outcome = prepareRows()) return *outcome;
    }

    std::string mode;
    if ((rc = QueryText(raw, kSetJournalMode, mode)) != SQLITE_OK) return failure(rc);
    if (mode != "wal") {
        problem = "cannot keep a write-ahead log beside it";
        return OpenOutcome::Unwritable;
    }
    if ((rc = Exec(raw, kSetSynchronous)) != SQLITE_OK) return failure(rc);
    if (fresh) {
        if ((rc = Exec(raw, kCreateTable)) != SQLITE_OK) return failure(rc);
        if (auto outcome = prepareRows()) return *outcome;
    }

    Prepared begin = Prepare(raw, "BEGIN IMMEDIATE");
    Statement beginOwner(begin.statement);
    Prepared commit = Prepare(raw, "COMMIT");
    Statement commitOwner(commit.statement);
    Prepared rollback = Prepare(raw, "ROLLBACK");
    Statement rollbackOwner(rollback.statement);
    for (const Prepared* p : {&begin, &commit, &rollback}) {
        if (p->code != SQLITE_OK) return failure(p->code);
    }

    ValueMap values;
    size_t skipped = 0;
    std::string firstSkipped;
    if ((rc = LoadRows(select.statement, values, skipped, firstSkipped)) != SQLITE_OK) return failure(rc);
    ReportSkipped(file_, skipped, firstSkipped);

    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Statements first, so that they are finalized before the connection they belong to is replaced.
    rollback_ = std::move(rollbackOwner);
    commit_ = std::move(commitOwner);
    upsert_ = std::move(upsertOwner);
    begin_ = std::move(beginOwner);
    db_ = std::move(db);
    values_ = std::move(values);
    return OpenOutcome::Ready;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    if (const auto it = values_.find(key); it == values_.end()) {
        values_.emplace(key, value);
    } else if (it->second == value) {
        return;  // Already stored or already pending.
    } else {
        it->second = value;
    }
    if (const auto it = pending_.find(key); it == pending_.end()) {
        pending_.emplace(key, value);
    } else {
        it->second = value;
    }
}

bool KeyValueStore::Save() {
    if (pending_.empty()) return true;
    if (!db_) {
        if (file_.empty()) {
            pending_.clear();
            return true;
        }
        // The file could not be used when the store opened (that was logged): nothing is saved, and saying
        // so once is enough, however often the game saves.
        if (!unsavedReported_) {
            Log::Error("store file {}: progress of this run cannot be saved; it is kept in memory only",
                       file_.string());
            unsavedReported_ = true;
        }
        return false;
    }
    std::string problem;
    if (!WritePending(problem)) {
        Log::Error("store file {}: saving {} pending value{} failed ({}); kept pending for the next save",
                   file_.string(), pending_.size(), pending_.size() == 1 ? "" : "s", problem);
        return false;
    }
    pending_.clear();
    Persistence::Flush();
    return true;
}

bool KeyValueStore::WritePending(std::string& problem) {
    sqlite3* db = db_.get();
    auto run = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) problem = Describe(db);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    auto abandon = [&] {
        // A failed step may already have rolled the transaction back.
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback_.get());
            sqlite3_reset(rollback_.get());
        }
        return false;
    };

    if (!run(begin_.get())) return false;
    sqlite3_stmt* upsert = upsert_.get();
    for (const auto& [key, value] : pending_) {
        if (key.size() > INT_MAX ||
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) !=
                SQLITE_OK ||
            sqlite3_bind_int(upsert, 2, value) != SQLITE_OK) {
            problem = fmt::format("key of {} bytes: {}", key.size(), sqlite3_errmsg(db));
            sqlite3_clear_bindings(upsert);
            return abandon();
        }
        const bool written = run(upsert);
        sqlite3_clear_bindings(upsert);
        if (!written) return abandon();
    }
    return run(commit_.get()) || abandon();
}

std::map<std::string, int32_t> KeyValueStore::All() const {
    return {values_.begin(), values_.end()};
}

}  // namespace engine
