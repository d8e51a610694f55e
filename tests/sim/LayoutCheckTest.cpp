// Every screen the bot passes through, seen as a player sees it, in English and German, on a small and
// a full-size phone and on a landscape screen: `sim --check-layout` of the window's executable (which
// measures with the window's fonts) fails the run when a shown control is not the top-most target at
// its centre, or a shown text runs out of its box or into another. Each size and language is its own
// test, so they run side by side.
#include "tests/support/BinaryTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using test_support::Outcome;

struct Screen {
    const char* size;
    const char* language;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.size << " " << screen.language;
}

class LayoutCheck : public test_support::BinaryTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        BinaryTest::SetUp();
        if (IsSkipped()) return;
        // The window's executable sits next to dribbix when the front end is built.
        binary_ = (std::filesystem::path(binary_).parent_path() / "dribbix-play").string();
        if (!std::filesystem::exists(binary_)) GTEST_SKIP() << "the window's executable is not built";
    }
    Outcome Run(std::vector<std::string> mode) const {
        std::vector<std::string> args{"sim"};
        args.insert(args.end(), mode.begin(), mode.end());
        args.insert(args.end(), {"--size", "floor", "--ball", "classic", "--seed", "3", "--check-layout",
                                 "--screen", GetParam().size, "--data-dir", (dir_ / "data").string()});
        return RunBinary(args, std::string("DRIBBIX_LANGUAGE=") + GetParam().language);
    }
};

TEST_P(LayoutCheck, TheBotsScreensAreClean) {
    // The first start's welcome, the menu, the level list and the size choice, the placing, the ball
    // choice, the round with its countdown, the results and the next level's countdown; then Free
    // Style's own panels.
    const Outcome adventure = Run({"adventure", "--level", "LEVEL_CLASSIC", "--after", "proceed"});
    EXPECT_EQ(adventure.exitCode, 0) << adventure.err;
    const Outcome freeStyle = Run({"freestyle", "--throws", "2"});
    EXPECT_EQ(freeStyle.exitCode, 0) << freeStyle.err;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheck,
                         ::testing::Values(Screen{"540x1170", "en"}, Screen{"540x1170", "de"},
                                           Screen{"1080x2340", "en"}, Screen{"1080x2340", "de"},
                                           Screen{"2340x1080", "en"}, Screen{"2340x1080", "de"}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = std::string(info.param.size) + "_" + info.param.language;
                             for (char& c : name)
                                 if (c == 'x') c = '_';
                             return name;
                         });

} // namespace
