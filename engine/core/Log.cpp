/*
 * Sends each log line to stderr, an optional file and a set of registered callbacks. Settings,
 * file handle and callbacks share one process-wide state behind one mutex. A write folds the text
 * to one line, prints it under that mutex, then calls a copy of the callback list after letting
 * go. A capture is one such callback: it registers itself on construction, stores lines under a
 * mutex of its own, and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include "engine/core/DataFile.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    std::map<int, std::function<void(const LogLine&)>> sinks;
    int nextSink = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

// The match is exact and case-sensitive: "info" gives Info, while "INFO" or "warn" gives nullopt.
std::optional<LogLevel> LogLevelFromName(std::string_view name) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (LogLevelName(level) == name) return level;
    return std::nullopt;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // Each character is replaced singly, so "a\r\nb" becomes "a", two spaces and "b".
    for (char& c : line.text)
        if (c == '\n' || c == '\r') c = ' ';
    auto& s = State();
    std::map<int, std::function<void(const LogLine&)>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Relies on LogLevel being declared from least to most severe: at Warning, Info is dropped
        // and Error passes.
        if (s.toStderr && level >= s.stderrLevel)
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), line.text.c_str());
        if (s.file) {
            std::fprintf(s.file, "[%s] %s\n", LogLevelName(level).data(), line.text.c_str());
            // Flushed per line, so lines already written do not sit in the stream's buffer if the
            // process dies.
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    // Sinks run outside the lock so that a sink may log or add sinks itself.
    for (auto& [id, sink] : sinks)
        sink(line);
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

void Log::SetStderrLevel(LogLevel lowest) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = lowest;
}

bool Log::ShowsOnStderr(LogLevel level) {
    std::lock_guard lock(State().mutex);
    return State().toStderr && level >= State().stderrLevel;
}

bool Log::OpenFile(const std::string& path, std::string& reason) {
    DataFileOpen opened = OpenDataFile(path, DataFileMode::Append);
    std::FILE* f = opened.fd ? fdopen(opened.fd.get(), "a") : nullptr;
    if (!f) {
        // A descriptor without a stream means fdopen failed; otherwise the reason comes from
        // OpenDataFile.
        reason = opened.fd ? "cannot be written" : opened.reason;
        return false;
    }
    opened.fd.Release(); // the stream owns it now
    // Reached only with a working stream, so a failed open leaves the previous file in use.
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    State().file = f;
    return true;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    // Null makes Write skip the file and a second CloseFile do nothing.
    State().file = nullptr;
}

Log::SinkId Log::AddSink(std::function<void(const LogLine&)> sink) {
    std::lock_guard lock(State().mutex);
    // Ids rise from 1 and the map is ordered by id, so sinks are called in the order they were
    // added.
    int id = State().nextSink++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(SinkId id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() : LogCapture(nullptr) {}

LogCapture::LogCapture(std::function<bool()> recording) {
    id_ = Log::AddSink([this, recording = std::move(recording)](const LogLine& line) {
        // An empty predicate records every line; a set one is asked before mutex_ is taken.
        if (recording && !recording()) return;
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_)
        out.push_back(l.text);
    return out;
}

// Compares with the folded text, so a text holding a newline matches no line.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

// Counts lines, not occurrences: "tick tick" adds 1 for "tick".
int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine
