// A damaged preference store, as a player meets it: the game refuses it and leaves it as it is, points to
// `dribbix prefs repair`, and the repair keeps the damaged file, saves every value that can still be read,
// says what was lost, and the game plays again.
#include "tests/support/BinaryTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

using test_support::Outcome;

class PrefsRepair : public test_support::BinaryTest {
protected:
    fs::path Data() const { return dir_ / "data"; }
    fs::path Store() const { return Data() / "prefs.sqlite"; }
    Outcome Dribbix(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--data-dir", Data().string()});
        return RunBinary(args, "timeout 60");
    }
    Outcome FreeStyle() const {
        return Dribbix({"sim", "freestyle", "--size", "floor", "--ball", "classic", "--seed", "3", "--throws",
                        "2", "--json"});
    }
    nlohmann::json Dump() const { return nlohmann::json::parse(Dribbix({"prefs", "dump", "--json"}).out); }
    static std::string ValueOf(const nlohmann::json& dump, const std::string& constant) {
        for (const auto& row : dump)
            if (row["constant"] == constant)
                return row["value"].is_null() ? "missing" : std::string(row["value"]);
        return "absent";
    }
    // Overwrites one page of the store (4096 bytes, SQLite's default size) with bytes that mean nothing.
    void Scribble(long page) const {
        std::fstream file(Store(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((page - 1) * 4096);
        const std::string noise(4096, '\xA5');
        file.write(noise.data(), std::streamsize(noise.size()));
    }
    // The first row of a query by SQLite's own shell on target (the store's file, or a URI of it).
    // "-readonly" keeps the shell from folding the store's write-ahead log into it or removing the log.
    std::string Query(const std::string& options, const std::string& target, const std::string& sql) const {
        const std::string command = "sqlite3 " + options + " " + Quoted(target) + " \"" + sql + "\" > " +
                                    Quoted((dir_ / "query.txt").string());
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::string out = Read(dir_ / "query.txt");
        return out.substr(0, out.find('\n'));
    }
    long IndexPage() const {
        return std::stol(
            Query("-readonly", Store().string(), "SELECT rootpage FROM sqlite_schema WHERE type='index'"));
    }
    // The stored XP, as the store holds it, or (mainFileOnly) as its main file alone holds it.
    std::string StoredXp(bool mainFileOnly) const {
        const std::string sql = "SELECT hex(value) FROM prefs WHERE key = 'cylhYAIC067aeud'";
        return mainFileOnly ? Query("", "file:" + Store().string() + "?immutable=1", sql)
                            : Query("-readonly", Store().string(), sql);
    }
    // The game keeps the store's log beside it. Damage that meets the main file while the log holds newer
    // copies of the damaged pages stays hidden (and is mended by the next fold), so damage is done after
    // the log was folded in, or to pages that the log has no copy of.
    void FoldLog() const {
        Query("", Store().string(), "PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_FALSE(fs::exists(Data() / "prefs.sqlite-wal"));
    }
};

TEST_F(PrefsRepair, ADamagedStoreIsLeftAsItIsThenRepairedFromWhatCanBeRead) {
    struct Case {
        const char* what;
        bool headerLost;      ///< the whole file is unreadable; else only the key index is
        bool newestInLogOnly; ///< a second game's values are in the write-ahead log only
        const char* lostXp;   ///< what the report says of XP
    };
    for (const Case& c : {Case{"a damaged index", false, false, nullptr},
                          Case{"a damaged index, the newest values in the log only", false, true, nullptr},
                          Case{"no database at all", true, false, "XP"}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        ASSERT_EQ(FreeStyle().exitCode, 0);
        FoldLog();
        if (c.newestInLogOnly) {
            ASSERT_EQ(FreeStyle().exitCode, 0);
            ASSERT_NE(StoredXp(false), StoredXp(true)) << "the second game's XP is in the log only";
        }
        const std::string xp = ValueOf(Dump(), "XP");
        ASSERT_NE(xp, "0"); // the bot scored
        Scribble(c.headerLost ? 1 : IndexPage());
        const std::string damaged = Read(Store());
        const std::string damagedLog = c.newestInLogOnly ? Read(Data() / "prefs.sqlite-wal") : std::string();

        const Outcome refused = FreeStyle();
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("is damaged and was left as it is; `dribbix prefs repair`"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(Read(Store()), damaged);

        const Outcome repair = Dribbix({"prefs", "repair"});
        ASSERT_EQ(repair.exitCode, 0) << repair.err;
        EXPECT_NE(repair.out.find("The damaged file is kept as " + Store().string() + ".damaged."),
                  std::string::npos)
            << repair.out;
        EXPECT_EQ(Read(Data() / "prefs.sqlite.damaged"), damaged);
        if (c.newestInLogOnly) {
            EXPECT_EQ(Read(Data() / "prefs.sqlite-wal.damaged"), damagedLog);
        }
        if (c.lostXp) {
            EXPECT_NE(repair.out.find("Saved 0 of the game's 43 values."), std::string::npos) << repair.out;
            EXPECT_NE(repair.out.find("  XP (cylhYAIC067aeud) = 0\n"), std::string::npos) << repair.out;
            EXPECT_EQ(ValueOf(Dump(), "XP"), "0");
        } else {
            EXPECT_NE(repair.out.find("Saved 43 of the game's 43 values."), std::string::npos) << repair.out;
            EXPECT_EQ(repair.out.find("Lost"), std::string::npos) << repair.out;
            EXPECT_EQ(ValueOf(Dump(), "XP"), xp);
        }
        EXPECT_EQ(FreeStyle().exitCode, 0);
        const Outcome again = Dribbix({"prefs", "repair"});
        EXPECT_NE(again.out.find("is sound; nothing to repair"), std::string::npos) << again.out;
    }
}

} // namespace
