// `dribbix prefs dump [--json]`: every key of the game with its unscrambled value, for players who
// report a bug and engineers who read one. `dribbix prefs repair`: a damaged store is kept aside and a new
// one is built from every value that can still be read, with a report of what was saved and what was lost.
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "apps/DataFolderLock.h"
#include "apps/PrefStoreOpen.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/Encryption.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/PlayerPrefsInitializer.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace dribbix {
namespace {

struct DumpRow {
    std::string constant;
    std::string key;
    std::optional<std::string> value; ///< nullopt: missing
    bool damaged = false;
};

std::vector<DumpRow> ReadRows(const engine::SqlitePrefStore& store) {
    using State = engine::SqlitePrefStore::Stored::State;
    std::vector<DumpRow> rows;
    for (const game::PrefKeyInfo& info : game::PlayerPrefsHandler::KeyTable()) {
        DumpRow row{std::string(info.constant), engine::Utf8FromUtf16Lossy(info.key), std::nullopt, false};
        const engine::SqlitePrefStore::Stored stored = store.Read(info.key);
        if (stored.state != State::Missing) {
            // A value of the wrong type or length, or one without the scrambled header, is shown as the
            // damage it is, not as missing or as empty text.
            auto plain =
                stored.state == State::Ok &&
                        stored.value.find(char16_t(game::Encryption::START_CHAR)) != std::u16string::npos
                    ? game::Encryption::resolveEncrypt(stored.value)
                    : std::nullopt;
            row.damaged = !plain.has_value();
            row.value = plain ? engine::Utf8FromUtf16Lossy(*plain) : std::string();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Pads to a width in characters, not bytes, so that the keys with ö and ı keep the columns straight.
std::string PadRight(const std::string& utf8, size_t width) {
    size_t characters = 0;
    for (unsigned char c : utf8)
        characters += (c & 0xC0) != 0x80;
    return utf8 + std::string(width > characters ? width - characters : 0, ' ');
}

/// A temporary folder that is removed with everything in it when this goes.
struct TemporaryFolder {
    std::filesystem::path path;
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

/// SQLite writes beside a store even to read it (the write-ahead log's index), so a store in a folder
/// that cannot be written to (a read-only mount, a backup) is read from a copy of it and its log in a
/// temporary folder. The path to open: the store's own, or the copy's. Links and other non-regular files
/// are not copied; opening the store's own path then refuses them with its message.
std::string ReadablePath(const std::string& path, TemporaryFolder& copy) {
    const std::filesystem::path store(path);
    std::error_code ec;
    if (::access(store.parent_path().c_str(), W_OK) == 0) return path;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(store, ec))) return path;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / "dribbix-dump-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return path;
    copy.path = pattern;
    for (const char* suffix : {"", "-wal"}) {
        const std::filesystem::path from = path + suffix;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(from, ec))) continue;
        if (!std::filesystem::copy_file(from, copy.path / (store.filename().string() + suffix), ec)) {
            std::fprintf(stderr, "error: cannot copy %s to read it (%s)\n", from.c_str(),
                         ec.message().c_str());
            return path;
        }
    }
    return (copy.path / store.filename()).string();
}

int Dump(const AppContext& context, bool json) {
    const std::string path = context.PathInData("prefs.sqlite");
    TemporaryFolder copy;
    auto store = OpenPrefStoreOrExplain(ReadablePath(path, copy));
    if (!store) return 1;
    auto rows = ReadRows(*store);
    if (json) {
        nlohmann::json out = nlohmann::json::array();
        for (auto& r : rows) {
            nlohmann::json entry = {{"constant", r.constant}, {"key", r.key}};
            entry["value"] = r.value ? nlohmann::json(*r.value) : nlohmann::json(nullptr);
            if (r.damaged) entry["damaged"] = true;
            out.push_back(entry);
        }
        std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        return 0;
    }
    for (auto& r : rows) {
        std::string value = !r.value ? "missing" : r.damaged ? "damaged" : *r.value;
        std::printf("%s %s %s\n", PadRight(r.constant, 36).c_str(), PadRight(r.key, 24).c_str(),
                    value.c_str());
    }
    return 0;
}

// The plain value of a stored text of ours; nullopt when it is none.
std::optional<std::u16string> Plain(const std::u16string& stored) {
    if (stored.find(char16_t(game::Encryption::START_CHAR)) == std::u16string::npos) return std::nullopt;
    return game::Encryption::resolveEncrypt(stored);
}

const std::u16string* Lookup(const engine::PrefEntries& entries, std::u16string_view key) {
    for (const auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

// Keeps the damaged store (and its journals) under a second name, then puts the rebuilt one in its place.
// The damaged journals must go: SQLite would otherwise apply them to the new file.
bool SwapInRebuiltStore(const std::string& path, const std::string& rebuilt, std::string& kept) {
    std::string reason;
    auto keptMain = engine::KeepDataFileAside(path, ".damaged", reason);
    if (!keptMain) {
        std::fprintf(stderr, "error: the damaged %s cannot be kept (%s); nothing was changed\n", path.c_str(),
                     reason.c_str());
        return false;
    }
    kept = *keptMain;
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        const std::string name = path + journal;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
        if (!engine::KeepDataFileAside(name, ".damaged", reason) || ::unlink(name.c_str()) != 0) {
            std::fprintf(stderr,
                         "error: the journal %s cannot be kept aside (%s); the store was not replaced\n",
                         name.c_str(), reason.c_str());
            return false;
        }
    }
    if (std::rename(rebuilt.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "error: cannot put the rebuilt store in place of %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

int Repair(const AppContext& context) {
    std::string lockError;
    auto lock = DataFolderLock::Take(context.dataDir, "dribbix prefs repair", lockError);
    if (!lock) {
        std::fprintf(stderr, "error: %s\n", lockError.c_str());
        return 1;
    }
    const std::string path = context.PathInData("prefs.sqlite");
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        std::printf("No preference store at %s; nothing to repair.\n", path.c_str());
        return 0;
    }
    {
        using Problem = engine::SqlitePrefStore::OpenProblem;
        Problem problem = Problem::None;
        if (engine::SqlitePrefStore::Open(path, &problem)) {
            std::printf("The preference store %s is sound; nothing to repair.\n", path.c_str());
            return 0;
        }
        if (problem != Problem::Damaged) {
            std::fprintf(stderr,
                         "error: the preference store %s cannot be opened and is not damaged either "
                         "(see the log); nothing was changed\n",
                         path.c_str());
            return 1;
        }
    }

    // Every value of the game that can still be read is kept; the others get their first-start value, so
    // that the game finds every key it reads, as after a first start.
    std::vector<std::u16string_view> keys;
    for (const game::PrefKeyInfo& info : game::PlayerPrefsHandler::KeyTable())
        keys.push_back(info.key);
    const engine::PrefEntries salvaged = engine::SqlitePrefStore::Salvage(path, keys);
    const game::EncryptedPrefBatch firstStart = game::PlayerPrefsInitializer::FirstStartValues();
    engine::PrefEntries rebuilt;
    std::vector<std::string> lost;
    for (const game::PrefKeyInfo& info : game::PlayerPrefsHandler::KeyTable()) {
        const std::u16string* value = Lookup(salvaged, info.key);
        if (value && Plain(*value)) {
            rebuilt.emplace_back(info.key, *value);
            continue;
        }
        const std::u16string* initial = Lookup(firstStart.entries(), info.key);
        if (!initial) continue;
        rebuilt.emplace_back(info.key, *initial);
        lost.push_back(std::string(info.constant) + " (" + engine::Utf8FromUtf16Lossy(info.key) +
                       ") = " + engine::Utf8FromUtf16Lossy(Plain(*initial).value_or(u"")));
    }
    size_t others = 0;
    for (const auto& [key, value] : salvaged)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            rebuilt.emplace_back(key, value);
            ++others;
        }

    const std::string rebuiltPath = path + ".rebuilt";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ::unlink((rebuiltPath + suffix).c_str()); // what an earlier repair cut off left behind
    {
        // Folded: the rename below moves the main file only, and a log left behind would be lost.
        auto fresh = engine::SqlitePrefStore::Open(rebuiltPath);
        if (!fresh || !fresh->WriteBatch(rebuilt) || !fresh->FoldLog()) {
            std::fprintf(stderr, "error: cannot build a new store at %s (see the log); nothing was changed\n",
                         rebuiltPath.c_str());
            return 1;
        }
    }
    std::string kept;
    if (!SwapInRebuiltStore(path, rebuiltPath, kept)) return 1;

    const size_t total = game::PlayerPrefsHandler::KeyTable().size();
    std::printf("Repaired the preference store %s.\n", path.c_str());
    std::printf("The damaged file is kept as %s.\n", kept.c_str());
    std::printf("Saved %zu of the game's %zu values", total - lost.size(), total);
    if (others > 0) std::printf(" and %zu other value(s)", others);
    std::printf(".\n");
    if (!lost.empty()) {
        std::printf("Lost %zu, now at their first-start values:\n", lost.size());
        for (const std::string& line : lost)
            std::printf("  %s\n", line.c_str());
    }
    return 0;
}

} // namespace

void AddPrefsCommand(CLI::App& app, AppContext& context, int& exitCode) {
    auto* prefs = app.add_subcommand("prefs", "Inspect the stored preferences");
    prefs->require_subcommand(1);
    auto* dump =
        prefs->add_subcommand("dump", "Print every key with its constant name and unscrambled value");
    auto json = std::make_shared<bool>(false);
    dump->add_flag("--json", *json, "Print a JSON array instead of a table");
    dump->callback([&context, &exitCode, json] {
        if (!context.PrepareToRead()) {
            exitCode = 1;
            return;
        }
        exitCode = Dump(context, *json);
    });
    auto* repair = prefs->add_subcommand(
        "repair", "Keep a damaged store aside and build a new one from every value that can still be read");
    repair->callback([&context, &exitCode] {
        if (!context.PrepareToRead()) {
            exitCode = 1;
            return;
        }
        exitCode = Repair(context);
    });
}

} // namespace dribbix
