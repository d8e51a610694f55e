/*
 * Checks the SQLite preference store against real files in temporary folders, and the static
 * PlayerPrefs calls against a store in memory. The usual path is to write through a store, close
 * it, then reopen it or read the file with plain SQLite to see what reached the disk. An open
 * store locks its file, so ordinary raw reads come after the store is closed; reads of the main
 * file alone take no lock and can run beside it. LogCapture objects count the messages a failure
 * leaves.
 */
#include "engine/core/Log.h"
#include "engine/prefs/KeptWriteAheadLog.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using engine::SqlitePrefStore;

namespace {

// A fresh folder for one test's files, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string rather
        // than a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "dribbix-prefs-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    // Locals are destroyed in reverse order, so a test that declares its folder before its store
    // closes the store before the files are removed.
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }
};

const std::u16string NON_ASCII_KEYS[] = {u"qt\u00F6xzxbhFH436", u"\u0131fgbvvkj246SFHGdfj",
                                         u"rosxz808cbuKNE"};

// Raw column text of the first row of a query on the file, read without the store; with mainFileOnly,
// as the main file alone holds it, without its write-ahead log.
std::string RawQuery(const std::string& file, const char* sql, bool mainFileOnly = false) {
    sqlite3* db = nullptr;
    // With immutable=1 SQLite takes the file as unchanging: it skips locking and ignores the
    // write-ahead log. The option only works through a file: URI, hence SQLITE_OPEN_URI below.
    const std::string name = mainFileOnly ? "file:" + file + "?immutable=1" : file;
    sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    // A failed open, a bad query and an empty result all come back as empty text. The column text
    // is copied here because its pointer dies with the statement.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The statement has to go first, since sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

} // namespace

TEST(PrefsSqliteStore, KeysAndValuesSurviveAReopenExactly) {
    TempFolder folder;
    const std::string file = folder.File("prefs.sqlite");
    // These break stores that convert text or stop at a terminator: an empty value, three NUL
    // units, and a DC00 left unpaired after the valid pair D800 DFFF.
    const std::u16string values[] = {u"", u"%a3b4cd5e&", u"\xD800\xDFFF\xDC00 lone surrogates",
                                     std::u16string(3, u'\0'), std::u16string(5000, u'\xFFFF')};
    {
        auto store = SqlitePrefStore::Open(file);
        ASSERT_TRUE(store);
        for (const std::u16string& key : NON_ASCII_KEYS)
            ASSERT_TRUE(store->SetString(key, u"first"));
        for (size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(store->SetString(u"value" + std::u16string(1, char16_t(u'0' + i)), values[i]));
        ASSERT_TRUE(store->SetString(NON_ASCII_KEYS[0], u"second")); // an overwrite keeps one row
    }
    auto store = SqlitePrefStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString(NON_ASCII_KEYS[0]), u"second");
    EXPECT_EQ(store->GetString(NON_ASCII_KEYS[1]), u"first");
    EXPECT_EQ(store->GetString(NON_ASCII_KEYS[2]), u"first");
    // GetString gives empty text for a missing key too, so it could not show that the empty value0
    // was really stored.
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(store->Find(u"value" + std::u16string(1, char16_t(u'0' + i))), values[i]) << i;
    // Look-alike keys with the plain letters are other keys.
    EXPECT_FALSE(store->HasKey(u"qtoxzxbhFH436"));
    EXPECT_FALSE(store->HasKey(u"ifgbvvkj246SFHGdfj"));
    EXPECT_FALSE(store->HasKey(u"\u0131osxz808cbuKNE"));
    EXPECT_EQ(store->GetString(u"never written"), u"");

    store.reset(); // an open store holds its file's lock
    // On disk: keys as UTF-8 text, values as little-endian 16-bit units.
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM prefs"), "8");
    // C3B6 is the UTF-8 form of U+00F6; the other bytes are plain ASCII, starting with 71 74 for
    // "qt".
    EXPECT_EQ(RawQuery(file, "SELECT hex(key) FROM prefs WHERE key LIKE 'qt%'"),
              "7174C3B6787A7862684648343336");
    // "first" takes ten bytes, low byte first (66 00 for "f"), with no terminator stored.
    EXPECT_EQ(RawQuery(file, "SELECT hex(value) FROM prefs WHERE key = 'rosxz808cbuKNE'"),
              "66006900720073007400");
}

TEST(PrefsSqliteStore, BatchIsAllOrNothing) {
    TempFolder folder;
    auto store = SqlitePrefStore::Open(folder.File("prefs.sqlite"));
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString(u"a", u"old"));

    engine::LogCapture log;
    // The second key cannot be stored (an unpaired surrogate has no UTF-8 form): the batch fails whole.
    EXPECT_FALSE(store->WriteBatch({{u"a", u"new"}, {u"bad\xD800", u"x"}, {u"c", u"new"}}));
    EXPECT_EQ(log.Lines().size(), 1u);
    // The first entry was valid and came before the bad one, yet its old value is back, so the
    // batch is undone and not merely stopped.
    EXPECT_EQ(store->GetString(u"a"), u"old");
    EXPECT_FALSE(store->HasKey(u"c"));

    // The same store takes a good batch right after the failed one, so the failure leaves no
    // transaction open.
    EXPECT_TRUE(store->WriteBatch({{u"a", u"new"}, {u"c", u"new"}}));
    EXPECT_EQ(store->GetString(u"a"), u"new");
    EXPECT_EQ(store->GetString(u"c"), u"new");
    EXPECT_FALSE(store->SetString(u"\xDC00", u"x"));
}

TEST(PrefsSqliteStore, KilledWriterLeavesWholeValuesAndWholeBatches) {
    TempFolder folder;
    const std::string file = folder.File("prefs.sqlite");
    // The child sends one byte through this pipe once three generations are committed, so the
    // parent never kills it before every key exists.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes generation after generation until killed: one long value and a batch of ten keys.
        auto store = SqlitePrefStore::Open(file);
        // _exit skips destructors; a normal exit path could run the forked copy of folder's
        // destructor and delete the files the parent is about to check.
        if (!store) _exit(1);
        for (int generation = 1;; ++generation) {
            // All values of a generation repeat one letter (generation 1 gives B, 26 gives A), so
            // a torn value or a mixed batch shows up as differing letters.
            std::u16string value(20000, char16_t(u'A' + generation % 26));
            engine::PrefEntries batch;
            for (int k = 0; k < 10; ++k)
                batch.emplace_back(u"batch" + std::u16string(1, char16_t(u'0' + k)), value);
            if (!store->SetString(u"long", value) || !store->WriteBatch(batch)) _exit(1);
            if (generation == 3) (void)!write(ready[1], "r", 1);
        }
    }
    // With the parent's write end closed, a child that exits early makes the read return 0 instead
    // of blocking forever.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    // The writer keeps going during this pause, so the kill lands at an arbitrary point in its
    // work.
    usleep(30000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

    auto store = SqlitePrefStore::Open(file);
    ASSERT_TRUE(store);
    std::u16string longValue = store->GetString(u"long");
    ASSERT_EQ(longValue.size(), 20000u);
    EXPECT_EQ(longValue, std::u16string(20000, longValue[0]));
    std::u16string first = store->GetString(u"batch0");
    ASSERT_EQ(first.size(), 20000u);
    // The ten keys are compared with each other but not with "long", which is committed separately
    // and may be one generation ahead.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(store->GetString(u"batch" + std::u16string(1, char16_t(u'0' + k))), first);
}

TEST(PrefsSqliteStore, TheLogIsKeptAtCloseFoldedOnceItGrowsAndFoldedForAMove) {
    TempFolder folder;
    const std::string file = folder.File("prefs.sqlite");
    const std::string log = file + "-wal";
    const std::u16string value(1000, u'v');
    {
        auto store = SqlitePrefStore::Open(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetString(u"first", u"kept"));
    }
    // Synced into the log at the commit; the close leaves it there. The store's lock was held while it
    // was open, so there is no shared index beside the log.
    ASSERT_GT(std::filesystem::file_size(log), 0u);
    EXPECT_FALSE(std::filesystem::exists(file + "-shm"));
    EXPECT_EQ(RawQuery(file, "SELECT hex(value) FROM prefs WHERE key = 'first'"), "6B00650070007400");
    // Not even the table has reached the main file yet: its schema is empty while the query above,
    // which reads the log too, finds the row.
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM sqlite_schema", true), "0");

    auto store = SqlitePrefStore::Open(file);
    ASSERT_TRUE(store);
    uintmax_t largest = 0;
    // Rewriting the same 50 keys keeps the data small while the commits pile up in the log, so
    // without folding it would pass the limit checked below.
    for (int i = 0; i < 20 * engine::WAL_FOLD_PAGES; ++i) {
        ASSERT_TRUE(store->SetString(u"key" + std::u16string(1, char16_t(u'A' + i % 50)), value));
        largest = std::max(largest, std::filesystem::file_size(log));
    }
    EXPECT_LT(largest, uintmax_t(2 * engine::WAL_FOLD_PAGES * 4096)) << "the log is folded as it grows";
    EXPECT_GT(std::stoi(RawQuery(file, "SELECT count(*) FROM prefs", true)), 1)
        << "folded into the main file";

    // Folding empties the log into the main file and removes it. The write that follows must also
    // end up in the main file, which is read alone after the close.
    ASSERT_TRUE(store->FoldLog());
    EXPECT_FALSE(std::filesystem::exists(log));
    ASSERT_TRUE(store->SetString(u"first", u"after"));
    store.reset();
    EXPECT_EQ(RawQuery(file, "SELECT hex(value) FROM prefs WHERE key = 'first'", true),
              "61006600740065007200");
}

TEST(PrefsSqliteStore, AStoreWhoseLogIsDamagedOrMissingOpensWithItsMainFile) {
    struct Case {
        const char* what;
        bool removeLog; ///< else its header is overwritten
        int errors;
    };
    for (const Case& c : {Case{"a damaged log", false, 1}, Case{"a missing log", true, 0}}) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string file = folder.File("prefs.sqlite");
        const std::string log = file + "-wal";
        {
            auto store = SqlitePrefStore::Open(file);
            ASSERT_TRUE(store);
            // "folded" goes into the main file here, while the next session's value stays in the
            // log, so the value read later tells which of the two was used.
            ASSERT_TRUE(store->SetString(u"a", u"folded") && store->FoldLog());
        }
        {
            auto store = SqlitePrefStore::Open(file);
            ASSERT_TRUE(store && store->SetString(u"a", u"in the log"));
        }
        if (c.removeLog) {
            std::filesystem::remove(log);
        } else {
            std::fstream out(log, std::ios::in | std::ios::out | std::ios::binary);
            out.write(std::string(32, '\xA5').data(), 32);
        }
        // Taken after the damage but before the open, so the copy set aside can be compared byte
        // for byte.
        const std::string damaged = c.removeLog ? std::string() : [&] {
            std::ifstream in(log, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();

        engine::LogCapture messages;
        auto store = SqlitePrefStore::Open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetString(u"a"), u"folded");
        ASSERT_EQ(int(messages.Lines().size()), c.errors);
        if (!c.removeLog) {
            EXPECT_EQ(messages.Count("its write-ahead log is damaged and was kept as " + log + ".damaged"),
                      1);
            std::ifstream kept(log + ".damaged", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
        }
        // The store writes on and keeps what it writes.
        ASSERT_TRUE(store->SetString(u"a", u"new"));
        store.reset();
        EXPECT_EQ(SqlitePrefStore::Open(file)->GetString(u"a"), u"new");
    }
}

TEST(PrefsSqliteStore, AnOpenStoreHoldsItsFileUntilItIsClosed) {
    TempFolder folder;
    const std::string file = folder.File("prefs.sqlite");
    auto game = SqlitePrefStore::Open(file);
    ASSERT_TRUE(game && game->SetString(u"a", u"b"));
    {
        engine::LogCapture log;
        SqlitePrefStore::OpenProblem problem = SqlitePrefStore::OpenProblem::None;
        // The lock also holds against a second open in the same process, and the out parameter
        // tells this case from other failures.
        EXPECT_EQ(SqlitePrefStore::Open(file, &problem), nullptr); // after the busy timeout
        EXPECT_EQ(problem, SqlitePrefStore::OpenProblem::InUse);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    game.reset();
    auto reader = SqlitePrefStore::Open(file);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetString(u"a"), u"b");
}

TEST(PrefsSqliteStore, OpenFailuresAreOneLoggedLine) {
    TempFolder folder;
    const std::string notADatabase = folder.File("garbage.sqlite");
    std::ofstream(notADatabase) << std::string(4096, 'x');
    // A path whose parent folder is missing, a file without an SQLite header, and a folder in
    // place of a file.
    const std::string cases[] = {folder.File("missing/folder/prefs.sqlite"), notADatabase,
                                 folder.path.string()};
    for (const std::string& path : cases) {
        engine::LogCapture log;
        EXPECT_EQ(SqlitePrefStore::Open(path), nullptr) << path;
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.Count(path), 1);
    }
}

TEST(PrefsPlayerPrefs, FollowsTheActiveStoreAndFailsCleanlyWithoutOne) {
    auto store = std::make_shared<engine::MemoryPrefStore>();
    engine::PlayerPrefs::SetStore(store);
    EXPECT_TRUE(engine::PlayerPrefs::SetString(u"k", u"v"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(u"k"));
    EXPECT_EQ(store->GetString(u"k"), u"v");

    // The store is shared static state, so clearing it affects every later PlayerPrefs call.
    engine::PlayerPrefs::SetStore(nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(engine::PlayerPrefs::SetString(u"k", u"v"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(u"k"), u"");
    EXPECT_FALSE(engine::PlayerPrefs::WriteBatch({{u"k", u"v"}}));
    // One message for each of the three calls above, the read included.
    EXPECT_EQ(log.Count("no preference store is set"), 3);
}
