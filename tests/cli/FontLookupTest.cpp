// The window's type is found through fontconfig by family name: fonts that sit anywhere the machine's
// font configuration names, under any file name, are used; a configuration without them falls back
// with a warning. The layout check loads the window's fonts, so a headless run shows which it took.
#include "tests/support/BinaryTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

using test_support::Outcome;

class FontLookup : public test_support::BinaryTest {
protected:
    /// A font configuration that knows only the fonts in one folder of the test's own.
    std::string ConfigWith(const std::vector<std::pair<fs::path, std::string>>& fonts) const {
        const fs::path folder = dir_ / "fonts", cache = dir_ / "cache", config = dir_ / "fonts.conf";
        fs::create_directories(folder);
        for (const auto& [font, name] : fonts)
            fs::copy_file(font, folder / name);
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              << "<fontconfig><dir>" << folder.string() << "</dir><cachedir>"
                              << cache.string() << "</cachedir></fontconfig>\n";
        return "env FONTCONFIG_FILE=" + Quoted(config.string());
    }
    Outcome LayoutRun(const std::string& environment) const {
        return RunBinary({"--data-dir", (dir_ / "data").string(), "sim", "freestyle", "--throws", "1",
                          "--size", "table", "--seed", "1", "--check-layout", "--log"},
                         environment + " timeout 120");
    }
    static std::string FontsLine(const std::string& log) {
        std::smatch line;
        return std::regex_search(log, line, std::regex("Interface fonts: [^\n]*")) ? line.str()
                                                                                   : std::string();
    }
};

TEST_F(FontLookup, TheFamiliesAreFoundWhereverTheConfigurationPutsThem) {
    const fs::path inter = "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
                   bebas = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
                   awesome = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
    for (const fs::path& font : {inter, bebas, awesome})
        if (!fs::exists(font)) GTEST_SKIP() << font << " is not installed (./dribbix.sh deps)";
    const std::string environment = ConfigWith({{inter, "a.otf"}, {bebas, "b.otf"}, {awesome, "c.ttf"}});
    const Outcome run = LayoutRun(environment);
    const fs::path folder = dir_ / "fonts";
    EXPECT_EQ(FontsLine(run.err), "Interface fonts: text " + (folder / "a.otf").string() + ", display " +
                                      (folder / "b.otf").string() + ", icons " + (folder / "c.ttf").string())
        << run.err;
}

TEST_F(FontLookup, WithoutTheFamiliesTheWindowFallsBackAndSaysSo) {
    const Outcome run = LayoutRun(ConfigWith({}));
    EXPECT_EQ(FontsLine(run.err), "Interface fonts: text none, display none, icons none") << run.err;
    EXPECT_NE(run.err.find("Font Awesome is not installed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No font file found for the interface"), std::string::npos) << run.err;
}

} // namespace
