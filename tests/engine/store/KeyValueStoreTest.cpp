/*
 * Tests the store against real files: when values reach the disk, what survives a killed process
 * and what becomes of a file the store cannot use. A typical test plants a file in its own folder,
 * opens the store and compares three things: the values, the captured error lines and the files
 * moved aside. Crash tests fork a child that opens its own store and reports over a pipe, so that
 * the parent knows how far it got before killing it. The parent then reopens the same file.
 */
#include "engine/store/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "support/BrowserBuild.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file whose size cannot be read gives an empty string, the same as an empty file, so a
// comparison of two empty results proves little.
std::string ReadBytes(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

// Truncates first, so a shorter text leaves no tail of the previous contents.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The seed is fixed, so runs repeat exactly and a shorter result is a prefix of a longer one:
// RandomBytes(600) equals the first 600 bytes of RandomBytes(8192).
std::string RandomBytes(size_t size) {
    std::mt19937 random(1234);
    std::string bytes(static_cast<size_t>(size), '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Builds a database the way another program would, straight through SQLite.
void WriteDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocated the message, so SQLite has to free it; passing null is allowed when there
    // was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    // Appends to the file name, giving store.db-wal; operator/ would make a new path component.
    result += std::string(suffix);
    return result;
}

std::vector<std::string> ErrorLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

// Runs in the child, so failure ends in _exit rather than a test assertion the parent would not
// see. The exit codes tell failures apart: 2 for a report that could not be sent, 3 for a store
// that is not persistent, 4 for a failed save and 5 for a body that returned.
void Notify(int fd, int32_t n) {
    if (write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(2);
}

// Forks a child that runs body, which reports progress through Notify on the given descriptor and must not
// return. After `reports` reports the parent kills the child with SIGKILL, the way a crash or the system
// ends a process, and returns the last number reported.
int32_t KillChildAfter(int reports, const std::function<void(int fd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        // Without this a returning body would let the child carry on through the rest of the test
        // program as a second copy.
        _exit(5);
    }
    // While the parent holds a write end, read cannot see end of file, so a child that died early
    // would hang the test instead of failing it.
    close(fds[1]);
    int32_t last = -1;
    for (int i = 0; i < reports; ++i) {
        int32_t n = 0;
        if (read(fds[0], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
            ADD_FAILURE() << "the child ended before report " << i + 1;
            break;
        }
        last = n;
    }
    // The child may get further between its last report and the signal, so the number returned is
    // a lower bound on its progress.
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the process is gone, which also releases its locks on the database before the
    // caller reopens it.
    waitpid(pid, &status, 0);
    close(fds[0]);
    // A child that had already exited by itself shows its exit code here instead of the signal,
    // which fails the test.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    return last;
}

[[noreturn]] void WaitForKill() {
    // pause returns after a handled signal, hence the loop.
    for (;;) pause();
}

// The child's store is never closed: its process ends by SIGKILL.
KeyValueStore& OpenInChild(const fs::path& file) {
    // release gives up ownership, so no destructor can save pending writes behind the test's back.
    KeyValueStore* store = KeyValueStore::Open(file).release();
    if (!store->IsPersistent()) _exit(3);
    return *store;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name contains a slash, as in
        // GoesAsideByteForByteWithoutCompanions/0. The folder is then nested, and
        // create_directories makes both levels.
        dir_ = fs::temp_directory_path() /
               fmt::format("ropeshot-store-{}-{}-{}", getpid(), serial++, info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "store.db";
    }
    void TearDown() override {
        std::error_code ec;
        // The read-only test takes write permission away from the folder, and entries cannot be
        // removed from it until that is given back.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // The files moved aside, without their companions.
    std::vector<fs::path> Asides() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            const bool companion =
                name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("store.db.corrupt-") && !companion) found.push_back(entry.path());
        }
        // Directory order is unspecified, so sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(KeyValueStoreTest, ReadsDefaultsUntilWrittenAndSeesItsOwnWritesAtOnce) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<KeyValueStore>()> make;
        bool persistent;
    };
    const Case cases[] = {
        {"file", [&] { return KeyValueStore::Open(file_); }, true},
        {"memory", [] { return KeyValueStore::InMemory(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto store = c.make();
        EXPECT_EQ(store->IsPersistent(), c.persistent);
        // The fallback is the caller's choice per read, 0 when left out; the next two reads show
        // both forms.
        EXPECT_EQ(store->GetInt("Level", 1), 1);
        EXPECT_EQ(store->GetInt("Coins"), 0);
        EXPECT_EQ(store->GetInt("Analytics_LevelPreviousNumber", -1), -1);
        EXPECT_FALSE(store->HasKey("Level")) << "reading a default must not store it";
        EXPECT_TRUE(store->All().empty());

        store->SetInt("Level", 2);
        store->SetInt("Coins", 0);
        EXPECT_EQ(store->GetInt("Level", 1), 2);
        EXPECT_TRUE(store->HasKey("Coins")) << "a written value equal to the default is still a key";
        store->SetInt("Level", 3);
        // The key read with fallback -1 is missing here: reads leave no trace, and the second
        // write of Level replaced the first.
        EXPECT_EQ(store->All(), (std::map<std::string, int32_t>{{"Coins", 0}, {"Level", 3}}));
        // A store made by InMemory reports success although nothing goes to disk. That differs
        // from a store that fell back to memory because its path was unusable, whose saves return
        // false.
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->GetInt("Level", 1), 3);
        EXPECT_TRUE(ErrorLines(log).empty());
    }
}

TEST_F(KeyValueStoreTest, ValuesReachTheFileOnlyWhenSavedOrClosed) {
    auto store = KeyValueStore::Open(file_);
    EXPECT_EQ(store->File(), file_);
    store->SetInt("Level", 5);
    // A second store on the same file sees just what is on disk, so it serves as a probe while the
    // first one is still open. The temporary closes at the end of the statement.
    EXPECT_FALSE(KeyValueStore::Open(file_)->HasKey("Level")) << "an unsaved write is already in the file";

    ASSERT_TRUE(store->Save());
    EXPECT_EQ(KeyValueStore::Open(file_)->GetInt("Level"), 5);

    store->SetInt("Coins", 9);
    store->SetInt("Level", 6);
    // Destroying the store saves what is pending: both values below reach the file without a call
    // to Save.
    store.reset();
    auto reopened = KeyValueStore::Open(file_);
    EXPECT_EQ(reopened->All(), (std::map<std::string, int32_t>{{"Coins", 9}, {"Level", 6}}));
}

TEST_F(KeyValueStoreTest, ANewStoreIsBuiltWholeBesideItsNameAndLeavesNothingElse) {
    // What a crash while building the last one left under this process's name for the new file.
    WriteBytes(WithSuffix(file_, fmt::format(".new-{}", getpid())), RandomBytes(3000));
    WriteBytes(WithSuffix(file_, fmt::format(".new-{}-wal", getpid())), RandomBytes(3000));
    {
        LogCapture log;
        auto store = KeyValueStore::Open(file_);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->All().empty());
        store->SetInt("Level", 7);
        EXPECT_TRUE(store->Save());
        EXPECT_TRUE(ErrorLines(log).empty());
    }
    // Listed after the store is closed, because an open database in write-ahead mode keeps -wal
    // and -shm files beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    EXPECT_THAT(names, ::testing::ElementsAre("store.db"));
    EXPECT_EQ(KeyValueStore::Open(file_)->GetInt("Level"), 7);
    // The write-ahead log is the file's own mode from the start, so opening it writes nothing.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    // The text compared above belongs to the statement, so it must be read before this. The
    // statement in turn has to go before sqlite3_close, which refuses while one is open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, KeysAndValuesRoundTripExactly) {
    // Quotes and SQL fragments would break or change a statement built by pasting keys into text,
    // and "?1 :name @p $v" looks like parameter names. The key "a\0b" is paired with "a": if a key
    // were cut at its zero byte, both would land on one entry and either 8 or 9 would be lost.
    const std::map<std::string, int32_t> entries = {
        {"it's", 1},
        {"\"quoted\"", 2},
        {"'); DROP TABLE kv; --", 3},
        {"x' OR '1'='1", 4},
        {"?1 :name @p $v", 5},
        {"", 6},
        {"ключ 鍵 🔑", 7},
        {std::string("a\0b", 3), 8},
        {"a", 9},
        {std::string(10000, 'k'), 10},
        {"CustomPlayerType3UnlockStatus", 1},
        {"Min", INT32_MIN},
        {"Max", INT32_MAX},
        {"MinusOne", -1},
        {"Zero", 0},
    };
    {
        auto store = KeyValueStore::Open(file_);
        for (const auto& [key, value] : entries) store->SetInt(key, value);
        ASSERT_TRUE(store->Save());
    }
    LogCapture log;
    auto reopened = KeyValueStore::Open(file_);
    // Comparing the whole map also catches extra entries, not just wrong values.
    EXPECT_EQ(reopened->All(), entries);
    EXPECT_EQ(reopened->GetInt(std::string("a\0b", 3)), 8);
    EXPECT_EQ(reopened->GetInt("a"), 9);
    EXPECT_TRUE(ErrorLines(log).empty());
}

TEST_F(KeyValueStoreTest, SavedValuesSurviveSigkillRightAfterSave) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("a child process killed with SIGKILL");
    const fs::path file = file_;
    KillChildAfter(1, [&](int fd) {
        KeyValueStore& store = OpenInChild(file);
        for (int i = 0; i < 20; ++i) store.SetInt(fmt::format("Key{}", i), i * 100);
        store.SetInt("Min", INT32_MIN);
        store.SetInt("Max", INT32_MAX);
        // The report follows a successful Save, so the kill cannot come before the store has
        // promised that the values are kept.
        if (!store.Save()) _exit(4);
        Notify(fd, 1);
        WaitForKill();
    });

    LogCapture log;
    auto store = KeyValueStore::Open(file_);
    ASSERT_TRUE(store->IsPersistent());
    // The fallback -1 tells a lost key from Key0, whose saved value is 0.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt(fmt::format("Key{}", i), -1), i * 100) << i;
    EXPECT_EQ(store->GetInt("Min"), INT32_MIN);
    EXPECT_EQ(store->GetInt("Max"), INT32_MAX);
    // An abrupt end is not damage: the store recovers on open without logging an error.
    EXPECT_TRUE(ErrorLines(log).empty());
}

TEST_F(KeyValueStoreTest, SigkillWithoutSaveLeavesSavedValuesIntact) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("a child process killed with SIGKILL");
    {
        // Closing at the end of this block saves both values, which makes them the state the child
        // must not harm.
        auto store = KeyValueStore::Open(file_);
        store->SetInt("Level", 7);
        store->SetInt("Coins", 40);
    }
    const fs::path file = file_;
    KillChildAfter(1, [&](int fd) {
        KeyValueStore& store = OpenInChild(file);
        // Neither write is followed by a save, so the child dies with both still pending.
        store.SetInt("Level", 8);
        store.SetInt("GiftPercents", 60);
        Notify(fd, 1);
        WaitForKill();
    });

    LogCapture log;
    auto store = KeyValueStore::Open(file_);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Coins"), 40);
    // Unsaved writes may be lost; what is there is either the saved value or the unsaved one.
    EXPECT_THAT(store->GetInt("Level"), ::testing::AnyOf(7, 8));
    // 0 is what an absent key reads as, so it stands for the write being lost.
    EXPECT_THAT(store->GetInt("GiftPercents"), ::testing::AnyOf(0, 60));
    EXPECT_TRUE(ErrorLines(log).empty());
    EXPECT_TRUE(Asides().empty());
}

TEST_F(KeyValueStoreTest, SigkillDuringLaterSavesKeepsEveryAcknowledgedSave) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("a child process killed with SIGKILL");
    const fs::path file = file_;
    const int32_t acknowledged = KillChildAfter(40, [&](int fd) {
        KeyValueStore& store = OpenInChild(file);
        for (int32_t n = 1;; ++n) {
            store.SetInt("Counter", n);
            // Ties the keys to their save: save 40 writes Key0 as 4000 and Key19 as 4019.
            for (int i = 0; i < 20; ++i) store.SetInt(fmt::format("Key{}", i), n * 100 + i);
            if (!store.Save()) _exit(4);
            Notify(fd, n);
        }
    });
    // Reports count up from 1, so the fortieth report carries 40.
    ASSERT_EQ(acknowledged, 40);

    LogCapture log;
    auto store = KeyValueStore::Open(file_);
    ASSERT_TRUE(store->IsPersistent());
    const int32_t counter = store->GetInt("Counter");
    // More saves may finish between the fortieth report and the kill, so the counter can be higher
    // but not lower.
    EXPECT_GE(counter, acknowledged);
    // One save is one transaction: every key comes from the same save as the counter.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt(fmt::format("Key{}", i)), counter * 100 + i) << i;
    EXPECT_TRUE(ErrorLines(log).empty());
}

// Lowers the largest file this process may write, so that writes beyond it fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // The default action of SIGXFSZ ends the process. Once it is ignored, the oversized write
        // returns an error instead, so this has to come before the limit is lowered.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous_;
        // Lowers the soft limit and leaves the hard one, which an ordinary process could not raise
        // again; that is what lets the destructor restore the old value.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // Restored in reverse order, so the signal stays ignored for as long as the low limit is
        // in force.
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    // A copy would put the old limit and handler back a second time, possibly while another limit
    // is active.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_;
};

TEST_F(KeyValueStoreTest, FailedSaveKeepsWritesPendingUntilASaveSucceeds) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("a file size limit (setrlimit)");
    auto store = KeyValueStore::Open(file_);
    store->SetInt("Level", 3);
    ASSERT_TRUE(store->Save());

    // A key of 256 KiB cannot be written under the 64 KiB limit set below. Level is pending in the
    // same save, so it has to fail along with the key.
    const std::string bigKey(256 * 1024, 'x');
    store->SetInt("Level", 4);
    store->SetInt(bigKey, 1);
    {
        // Limit and capture last for this block, so the later save runs under the normal limit
        // again.
        FileSizeLimit limit(64 * 1024);
        LogCapture log;
        EXPECT_FALSE(store->Save());
        const auto errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(file_.string()));
        EXPECT_THAT(errors[0], HasSubstr("kept pending"));
    }
    // The running store keeps serving the unsaved value, while the probe on the next line still
    // finds 3 in the file.
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(KeyValueStore::Open(file_)->GetInt("Level"), 3) << "a failed save left part of itself behind";

    // Nothing is set again beforehand, so success here and the values read after reopening show
    // that the failed save kept its writes.
    EXPECT_TRUE(store->Save());
    store.reset();
    auto reopened = KeyValueStore::Open(file_);
    EXPECT_EQ(reopened->GetInt("Level"), 4);
    EXPECT_EQ(reopened->GetInt(bigKey), 1);
}

// One way of spoiling the store's file. The name becomes the end of the test's name, so it must be
// made of letters, digits or underscores; problem is text that the logged error has to contain.
struct BrokenFile {
    const char* name;
    std::function<void(const fs::path&)> write;
    const char* problem;
};

class BrokenStoreFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenStoreFileTest, IsMovedAsideAndTheStoreStartsFresh) {
    GetParam().write(file_);
    // Read before the store sees the file, as the reference for the byte comparison with the moved
    // copy.
    const std::string original = ReadBytes(file_);
    // A companion belongs to its database and may hold data the main file lacks, so it has to move
    // along under the matching name.
    const std::string wal = RandomBytes(600);
    WriteBytes(WithSuffix(file_, "-wal"), wal);

    {
        LogCapture log;
        auto store = KeyValueStore::Open(file_);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("Level", 1), 1);
        EXPECT_TRUE(store->All().empty());

        const auto asides = Asides();
        ASSERT_EQ(asides.size(), 1u);
        // The suffix is a UTC timestamp down to the second: eight digits, T, six digits, Z.
        EXPECT_THAT(asides[0].filename().string(),
                    ::testing::MatchesRegex("store\\.db\\.corrupt-[0-9]{8}T[0-9]{6}Z"));
        EXPECT_EQ(ReadBytes(asides[0]), original);
        EXPECT_EQ(ReadBytes(WithSuffix(asides[0], "-wal")), wal);

        const auto errors = ErrorLines(log);
        // Problem, old path and new path share one line, so a single error tells the user what
        // happened and where the file went.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(file_.string()));
        EXPECT_THAT(errors[0], HasSubstr(GetParam().problem));
        EXPECT_THAT(errors[0], HasSubstr(asides[0].string()));
        // dump throws on text that is not valid UTF-8. This matters where the database library's
        // message quotes raw bytes from the file, as in the schema case below.
        EXPECT_NO_THROW((void)nlohmann::json(errors[0]).dump()) << "a line that a JSON report cannot hold";

        store->SetInt("Level", 2);
        EXPECT_TRUE(store->Save());
    }
    // The second open shows that the replacement is sound: its value is there, no error is logged
    // and nothing further is moved aside.
    LogCapture log;
    auto reopened = KeyValueStore::Open(file_);
    EXPECT_EQ(reopened->GetInt("Level", 1), 2);
    EXPECT_TRUE(ErrorLines(log).empty());
    EXPECT_EQ(Asides().size(), 1u);
}

void WriteTruncatedStore(const fs::path& file) {
    {
        // The store must be closed before the file is measured and cut, so that its contents are
        // in the main file and not in the write-ahead log.
        auto store = KeyValueStore::Open(file);
        for (int i = 0; i < 400; ++i) store->SetInt(fmt::format("CustomPlayerType{}UnlockStatus", i), 1);
    }
    const auto size = fs::file_size(file);
    // More than three pages of 4096 bytes means more than 12288 in all, so halving removes over
    // 6144 bytes, which is more than one page.
    ASSERT_GT(size, 3u * 4096u) << "too small to lose a page";
    fs::resize_file(file, size / 2);
}

// The inputs range from bytes that are no database, through damaged databases, to sound ones laid
// out for something else. Each needs its own problem text, because the store notices them at
// different stages.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStoreFileTest,
    ::testing::Values(BrokenFile{"RandomBytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192)); },
                                 "file is not a database"},
                      BrokenFile{"TextFile", [](const fs::path& f) { WriteBytes(f, "Level=12\nCoins=40\n"); },
                                 "file is not a database"},
                      BrokenFile{"TruncatedStore", WriteTruncatedStore, "malformed"},
                      BrokenFile{"DatabaseOfAnotherProgram",
                                 [](const fs::path& f) {
                                     WriteDatabase(f,
                                                   "CREATE TABLE settings (name TEXT, value TEXT);"
                                                   "INSERT INTO settings VALUES ('Level', '3');");
                                 },
                                 "without a kv table"},
                      BrokenFile{"TableWithoutUniqueKeys",
                                 [](const fs::path& f) {
                                     // The column names are right but nothing makes key unique, so
                                     // Level has two values, 3 and 4, and no rule to choose
                                     // between them.
                                     WriteDatabase(f,
                                                   "CREATE TABLE kv (key TEXT, value INTEGER);"
                                                   "INSERT INTO kv VALUES ('Level', 3), ('Level', 4);");
                                 },
                                 "wrong shape"},
                      BrokenFile{"TableWithOtherColumns",
                                 [](const fs::path& f) {
                                     // The reverse of the case before: the keys are unique, but
                                     // the columns have other names.
                                     WriteDatabase(
                                         f, "CREATE TABLE kv (name TEXT PRIMARY KEY, amount INTEGER);");
                                 },
                                 "wrong shape"},
                      BrokenFile{"SchemaQuotingBytesThatAreNotUtf8",
                                 [](const fs::path& f) {
                                     // Starts from a well-formed table so that the single byte
                                     // changed below is the one thing wrong with the file.
                                     WriteDatabase(f,
                                                   "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,"
                                                   " value INTEGER NOT NULL) STRICT, WITHOUT ROWID;");
                                     std::string bytes = ReadBytes(f);
                                     // SQLite keeps the text of CREATE TABLE in the file as
                                     // written, so the column definition can be found by searching
                                     // the bytes.
                                     const size_t at = bytes.find("value INTEGER");
                                     ASSERT_NE(at, std::string::npos);
                                     // Offset 10 in "value INTEGER" is the G. The new byte opens a
                                     // two-byte UTF-8 sequence, but the E after it cannot continue
                                     // one, so the text is invalid. The type is now unknown too,
                                     // which a STRICT table does not allow, and the resulting
                                     // message quotes the bad bytes.
                                     bytes[at + 10] = '\xcc';
                                     WriteBytes(f, bytes);
                                 },
                                 "malformed database schema"},
                      BrokenFile{"FileFormatOfALaterVersion",
                                 [](const fs::path& f) {
                                     // The temporary store closes at the end of the statement,
                                     // which puts a complete file on disk before it is read back.
                                     KeyValueStore::Open(f)->SetInt("Level", 3);
                                     std::string bytes = ReadBytes(f);
                                     // This is the low byte of a four-byte big-endian field, so
                                     // changing it alone makes the number 5.
                                     bytes[47] = 5;  // the schema format number, 1 to 4 so far
                                     WriteBytes(f, bytes);
                                 },
                                 "unsupported file format"},
                      BrokenFile{"ViewNamedKv",
                                 [](const fs::path& f) {
                                     // The view answers a query for key and value just as the
                                     // table would, but it cannot be written to, so checking the
                                     // column names alone would let it through.
                                     WriteDatabase(f,
                                                   "CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER);"
                                                   "INSERT INTO t VALUES ('Level', 3);"
                                                   "CREATE VIEW kv AS SELECT k AS key, v AS value FROM t;");
                                 },
                                 "wrong shape"}),
    [](const ::testing::TestParamInfo<BrokenFile>& p) { return std::string(p.param.name); });

// A database of another shape is moved aside before anything touches it: not switched to a write-ahead
// log, and no -wal or -shm file made beside it.
class OtherShapeTest : public KeyValueStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherShapeTest, GoesAsideByteForByteWithoutCompanions) {
    WriteDatabase(file_, GetParam());
    const std::string original = ReadBytes(file_);
    LogCapture log;
    auto store = KeyValueStore::Open(file_);
    ASSERT_TRUE(store->IsPersistent());
    const auto asides = Asides();
    ASSERT_EQ(asides.size(), 1u);
    // Switching a database to a write-ahead log rewrites part of its header, so equal bytes show
    // that the switch did not happen.
    EXPECT_EQ(ReadBytes(asides[0]), original);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(fs::exists(WithSuffix(asides[0], suffix))) << suffix;
    }
    // One matcher in ElementsAre also demands that exactly one error was logged.
    EXPECT_THAT(ErrorLines(log), ::testing::ElementsAre(HasSubstr("wrong shape")));
}

// Similar shapes occur in the suite above, but there a -wal file is planted next to the database.
// Here none is, so a companion found beside the moved file would have been made by opening it.
INSTANTIATE_TEST_SUITE_P(Databases, OtherShapeTest,
                         ::testing::Values("CREATE TABLE kv (key TEXT, value INTEGER);",
                                           "CREATE TABLE kv (name TEXT PRIMARY KEY, amount INTEGER);",
                                           "CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER);"
                                           "CREATE VIEW kv AS SELECT k AS key, v AS value FROM t;"));

// Not a file at all: nothing SQLite can open, and in the way of every later save.
TEST_F(KeyValueStoreTest, AFolderOrAFifoInPlaceOfTheFileIsMovedAsideAsItWas) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("a fifo");
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* problem;
    };
    const Case cases[] = {
        {"folder",
         [&] {
             // The file inside shows that the folder moves whole, contents included.
             fs::create_directories(file_);
             WriteBytes(file_ / "inside.txt", "kept");
         },
         "a folder, not a file"},
        {"fifo", [&] { ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same path, so the first one's aside and new store have to go before
        // the second is set up.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        const fs::file_type type = fs::symlink_status(file_).type();
        {
            LogCapture log;
            auto store = KeyValueStore::Open(file_);
            ASSERT_TRUE(store->IsPersistent());
            EXPECT_THAT(ErrorLines(log), ::testing::ElementsAre(HasSubstr(c.problem)));
            store->SetInt("Level", 2);
            EXPECT_TRUE(store->Save());
        }
        const auto asides = Asides();
        ASSERT_EQ(asides.size(), 1u);
        // Opening a fifo to read it would block until a writer came, so the type is compared
        // instead; symlink_status just looks at the entry.
        EXPECT_EQ(fs::symlink_status(asides[0]).type(), type);
        if (type == fs::file_type::directory) {
            EXPECT_EQ(ReadBytes(asides[0] / "inside.txt"), "kept");
        }
        // A regular file now stands at the name, and the value saved above is in it.
        EXPECT_EQ(KeyValueStore::Open(file_)->GetInt("Level", 1), 2);
    }
}

TEST_F(KeyValueStoreTest, SecondBrokenFileInTheSameSecondKeepsTheFirstAside) {
    // Both rounds normally fall within one second and so compete for the same timestamped name. If
    // the second happens to change between them, the names differ and the test still holds.
    for (const char* text : {"first broken file", "second broken file"}) {
        WriteBytes(file_, text);
        LogCapture log;
        // The returned store is destroyed at once, leaving a fresh store.db that the next round
        // overwrites with its own text.
        KeyValueStore::Open(file_);
    }
    const auto asides = Asides();
    ASSERT_EQ(asides.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(asides[0]), ReadBytes(asides[1])};
    // Which aside holds which text is not fixed by the names, so the contents are compared in
    // sorted order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

TEST_F(KeyValueStoreTest, EntriesThatAreNotIntegersAreSkippedWithOneErrorAndTheRestKept) {
    // The value column has no declared type, so it can hold anything. Five of the six rows are
    // unusable: text, 2.5, a blob value, a blob key, and 4294967296, which is an integer but lies
    // beyond 32 bits and would turn into 0 if it were cut down.
    WriteDatabase(file_,
                  "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                  "INSERT INTO kv VALUES ('Level', 5), ('Coins', 'lots'), ('Keys', 4294967296),"
                  "('GiftPercents', 2.5), ('vibro_enabled', x'01'), (x'0102', 1);");
    {
        LogCapture log;
        auto store = KeyValueStore::Open(file_);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->All(), (std::map<std::string, int32_t>{{"Level", 5}}));
        // A skipped entry counts as absent, so the caller's fallback applies.
        EXPECT_EQ(store->GetInt("vibro_enabled", 1), 1);
        const auto errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(file_.string()));
        EXPECT_THAT(errors[0], HasSubstr("5 entries"));
        EXPECT_THAT(errors[0], HasSubstr("\"Coins\" holds text"));
        // Bad entries alone do not condemn the file: it stays in place, because moving it would
        // also lose Level.
        EXPECT_TRUE(Asides().empty());
        // Replaces the unusable row when the store closes, which is why the next open finds 4 bad
        // entries instead of 5.
        store->SetInt("Coins", 3);
    }
    LogCapture log;
    auto reopened = KeyValueStore::Open(file_);
    EXPECT_EQ(reopened->All(), (std::map<std::string, int32_t>{{"Coins", 3}, {"Level", 5}}));
    EXPECT_THAT(ErrorLines(log), ::testing::ElementsAre(HasSubstr("4 entries")));
}

TEST_F(KeyValueStoreTest, UnusablePathKeepsTheRunInMemoryAndEverySaveFails) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("the operating system's error texts");
    const fs::path blocker = dir_ / "blocker";
    WriteBytes(blocker, "a regular file");
    // The link points at itself, so resolving it ends in the system's limit on links followed.
    fs::create_symlink(dir_ / "loop.db", dir_ / "loop.db");
    fs::create_symlink(dir_ / "nowhere" / "store.db", dir_ / "dangling.db");
    fs::create_directories(dir_ / "folder");
    // The target exists but is a folder. Unlike a folder standing at the path itself, the link is
    // left where it is.
    fs::create_symlink(dir_ / "folder", dir_ / "to-folder.db");
    struct Case {
        fs::path file;
        std::string named;
        const char* reason;
    };
    // The path named in the error is the one that stopped the store. For blocker/sub/store.db that
    // is the folder blocker/sub, which cannot exist below a regular file.
    const Case cases[] = {
        {blocker / "store.db", blocker.string(), "Not a directory"},
        {blocker / "sub" / "store.db", (blocker / "sub").string(), "Not a directory"},
        {dir_ / "loop.db", (dir_ / "loop.db").string(), "symbolic links"},
        {dir_ / "dangling.db", (dir_ / "dangling.db").string(), "No such file"},
        {dir_ / "to-folder.db", (dir_ / "to-folder.db").string(), "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // The lambda ends the capture of the opening before saves begin, so the errors of the two
        // phases are counted apart.
        auto store = [&] {
            LogCapture log;
            auto opened = KeyValueStore::Open(c.file);
            const auto errors = ErrorLines(log);
            EXPECT_EQ(errors.size(), 1u);
            // ASSERT macros need a function returning void, so inside this lambda the check for an
            // empty list has to guard errors[0] instead.
            if (!errors.empty()) {
                EXPECT_THAT(errors[0], HasSubstr(c.named));
                EXPECT_THAT(errors[0], HasSubstr(c.reason));
            }
            return opened;
        }();
        EXPECT_FALSE(store->IsPersistent());
        // The store still answers with the path it was asked for, although it does not use it.
        EXPECT_EQ(store->File(), c.file);

        LogCapture log;
        store->SetInt("Level", 4);
        EXPECT_FALSE(store->Save()) << "progress that went nowhere reported as saved";
        store->SetInt("Coins", 1);
        EXPECT_FALSE(store->Save());
        // Two saves fail but the line appears once, so a game that saves often does not flood the
        // log.
        EXPECT_THAT(ErrorLines(log), ::testing::ElementsAre(HasSubstr("cannot be saved"))) << "said once";
        EXPECT_EQ(store->GetInt("Level", 1), 4);
        EXPECT_EQ(store->All(), (std::map<std::string, int32_t>{{"Coins", 1}, {"Level", 4}}));
    }
    // Whatever the user had at these paths stays untouched: the file keeps its text, the links are
    // still links and nothing was moved aside.
    EXPECT_EQ(ReadBytes(blocker), "a regular file");
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop.db"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.db"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "to-folder.db"));
    EXPECT_TRUE(Asides().empty());
}

TEST_F(KeyValueStoreTest, ReadOnlyFileServesItsValuesFromMemory) {
    ROPESHOT_SKIP_IN_BROWSER_BUILD("permission bits");
    // The temporary store saves as it closes, so the value is on disk before the permissions
    // change.
    KeyValueStore::Open(file_)->SetInt("Level", 9);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Taking write permission from the folder as well rules out making companions there, moving
    // the file aside or building a new one in its place.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // Root can write in spite of the permission bits, and then the situation under test does not
    // arise.
    if (access(file_.c_str(), W_OK) == 0) GTEST_SKIP() << "permission bits do not stop this user writing";

    LogCapture log;
    auto store = KeyValueStore::Open(file_);
    EXPECT_FALSE(store->IsPersistent());
    // The saved value is still read from the file, so progress stays visible although new writes
    // cannot be kept.
    EXPECT_EQ(store->GetInt("Level", 1), 9);
    const auto errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(file_.string()));
}

}  // namespace
}  // namespace engine
