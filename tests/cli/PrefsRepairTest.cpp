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
    long IndexPage() const {
        const std::string query = "sqlite3 " + Quoted(Store().string()) +
                                  " \"SELECT rootpage FROM sqlite_schema WHERE type='index'\" > " +
                                  Quoted((dir_ / "page.txt").string());
        EXPECT_EQ(std::system(query.c_str()), 0);
        return std::stol(Read(dir_ / "page.txt"));
    }
};

TEST_F(PrefsRepair, ADamagedStoreIsLeftAsItIsThenRepairedFromWhatCanBeRead) {
    struct Case {
        const char* what;
        bool headerLost;    ///< the whole file is unreadable; else only the key index is
        const char* lostXp; ///< what the report says of XP
    };
    for (const Case& c : {Case{"a damaged index", false, nullptr}, Case{"no database at all", true, "XP"}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        ASSERT_EQ(FreeStyle().exitCode, 0);
        const std::string xp = ValueOf(Dump(), "XP");
        ASSERT_NE(xp, "0"); // the bot scored
        if (c.headerLost)
            Scribble(1);
        else
            Scribble(IndexPage());
        const std::string damaged = Read(Store());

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
