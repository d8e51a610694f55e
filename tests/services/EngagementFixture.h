#pragma once
// What the leaderboard, analytics, reminder and rating tests share: a temporary data folder, a memory
// preference store made active, a clock that says what the test wants, and an engine to step.
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/notifications/LocalClock.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

/// A fresh folder below the system's temporary folder, removed with everything in it.
struct TempFolder {
    std::string path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dribbix-engagement-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const std::string& name) const { return path + "/" + name; }
};

/// The local time is whatever the test sets.
struct FixedClock : platform::LocalClock {
    platform::LocalDateTime now{2025, 3, 10, 12, 0, 0};
    platform::LocalDateTime Now() const override { return now; }
};

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

class EngagementFixture : public ::testing::Test {
protected:
    EngagementFixture() { engine::PlayerPrefs::SetStore(store); }
    ~EngagementFixture() override { engine::PlayerPrefs::SetStore(nullptr); }

    /// Steps frames of 1/60 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0f / 60.0f);
    }

    TempFolder folder;
    std::shared_ptr<engine::MemoryPrefStore> store = std::make_shared<engine::MemoryPrefStore>();
    FixedClock clock;
    engine::Engine engine;
};
