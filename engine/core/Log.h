#pragma once
// Process-wide log: one-line messages with a level, sent to every registered sink.
// Sinks: stderr (on by default, info and above unless told otherwise), a file in the data folder (every
// level) and capture buffers for tests (every level). Debug is for lines written every frame.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// "debug", "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);
/// The level of one of those names; nullopt for any other text.
std::optional<LogLevel> LogLevelFromName(std::string_view name);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    /// Thread-safe; newlines in text are folded to spaces so every message stays one line.
    static void Write(LogLevel level, std::string_view text);

    /// Turns the stderr sink on or off (on at start).
    static void SetStderr(bool on);
    /// The lowest level the stderr sink shows (Info at start); the file and the sinks get every line.
    static void SetStderrLevel(LogLevel lowest);
    /// True when a line of that level reaches stderr.
    static bool ShowsOnStderr(LogLevel level);
    /// Appends every later line to the file (created when missing; a link or any other kind of file than a
    /// regular one is refused). False, with the reason, when it cannot be opened.
    static bool OpenFile(const std::string& path, std::string& reason);
    static void CloseFile();

    using SinkId = int;
    static SinkId AddSink(std::function<void(const LogLine&)> sink);
    static void RemoveSink(SinkId id);
};

/// Collects the lines written while it lives; tests read them.
class LogCapture {
public:
    LogCapture();
    /// Collects only the lines written while recording() holds (asked on the writing thread), e.g. while
    /// one phone of several runs.
    explicit LogCapture(std::function<bool()> recording);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    /// True when a line equals text exactly.
    bool Contains(std::string_view text) const;
    /// Number of lines that contain the fragment.
    int Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    Log::SinkId id_;
};

} // namespace engine
