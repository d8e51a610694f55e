#pragma once
// A test that runs the built dribbix binary in a fresh folder of its own, as a player runs it from a shell.
// The build names the binary (DRIBBIX_BINARY_PATH); DRIBBIX_BINARY in the environment overrides it. A
// missing binary fails the test: a binary test that cannot run has not passed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

/// The dribbix binary the tests run: $DRIBBIX_BINARY, else the one this build made.
inline std::string BuiltBinary() {
    const char* named = std::getenv("DRIBBIX_BINARY");
    return named ? named : DRIBBIX_BINARY_PATH;
}

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

class BinaryTest : public ::testing::Test {
protected:
    std::filesystem::path dir_;
    std::string binary_;

    void SetUp() override {
        binary_ = BuiltBinary();
        if (!std::filesystem::exists(binary_)) FAIL() << "no dribbix binary at " << binary_;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            std::filesystem::temp_directory_path() / ("dribbix_" + std::string(info->test_suite_name()) +
                                                      "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// Runs `prefix binary args...` through the shell, each argument quoted; prefix sets the environment.
    Outcome RunBinary(const std::vector<std::string>& args, const std::string& prefix = {}) const {
        std::string command = prefix + (prefix.empty() ? "" : " ") + Quoted(binary_);
        for (const std::string& a : args)
            command += " " + Quoted(a);
        const std::filesystem::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
    }
};

} // namespace test_support
