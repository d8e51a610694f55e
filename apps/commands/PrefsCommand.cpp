// `dribbix prefs dump [--json]`: every key of the game with its unscrambled value, for players who
// report a bug and engineers who read one.
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/Encryption.h"
#include "game/core/PlayerPrefsHandler.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace dribbix {
namespace {

struct DumpRow {
    std::string constant;
    std::string key;
    std::optional<std::string> value; ///< nullopt: missing
    bool damaged = false;
};

std::vector<DumpRow> ReadRows(const engine::PrefStore& store) {
    std::vector<DumpRow> rows;
    for (const game::PrefKeyInfo& info : game::PlayerPrefsHandler::KeyTable()) {
        DumpRow row{std::string(info.constant), engine::Utf8FromUtf16Lossy(info.key), std::nullopt, false};
        if (auto stored = store.Find(info.key)) {
            auto plain = game::Encryption::resolveEncrypt(*stored);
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

int Dump(const AppContext& context, bool json) {
    const std::string path = context.PathInData("prefs.sqlite");
    auto store = engine::SqlitePrefStore::Open(path);
    if (!store) {
        std::fprintf(stderr, "error: cannot open the preference store %s\n", path.c_str());
        return 1;
    }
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

} // namespace

void AddPrefsCommand(CLI::App& app, AppContext& context, int& exitCode) {
    auto* prefs = app.add_subcommand("prefs", "Inspect the stored preferences");
    prefs->require_subcommand(1);
    auto* dump =
        prefs->add_subcommand("dump", "Print every key with its constant name and unscrambled value");
    auto json = std::make_shared<bool>(false);
    dump->add_flag("--json", *json, "Print a JSON array instead of a table");
    dump->callback([&context, &exitCode, json] {
        if (!context.Prepare()) {
            exitCode = 1;
            return;
        }
        exitCode = Dump(context, *json);
    });
}

} // namespace dribbix
