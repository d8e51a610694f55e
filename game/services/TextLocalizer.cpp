/*
 * Looks up player-facing texts by key, for code that builds texts and for text objects that are
 * filled once. The component writes its text in Awake only, so key must be set by then, and a
 * later change of key has no effect.
 */
#include "game/services/TextLocalizer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/services/MissingServiceLog.h"
#include "platform/l10n/Localization.h"

namespace game {

std::string LocalizedText(engine::Engine& engine, std::string_view key) {
    if (auto* localization = engine.Service<platform::Localization>()) return localization->GetText(key);
    LogMissingServiceOnce("Localization", "texts show their keys");
    return std::string(key);
}

void TextLocalizer::Awake() {
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Warning("TextLocalizer on '" + name() + "' has no text to set");
        return;
    }
    text->text = LocalizedText(engine(), key);
}

} // namespace game
