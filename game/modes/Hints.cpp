/*
 * Looks the hint texts up once, at construction, and draws random ones from that list afterwards.
 */
#include "game/modes/Hints.h"

#include "engine/core/Engine.h"
#include "game/services/TextLocalizer.h"

namespace game {

// hintsList holds copies, so changing HINT1 later does not change what GenerateHint returns.
Hints::Hints(engine::Engine& engine)
    : HINT1(LocalizedText(engine, "hint1")), HINT2(LocalizedText(engine, "hint2")),
      HINT3(LocalizedText(engine, "hint3")), HINT4(LocalizedText(engine, "hint4")),
      HINT5(LocalizedText(engine, "hint5")),
      HINT6(LocalizedText(engine, "hint6")), hintsList{HINT1, HINT2, HINT3, HINT4, HINT5, HINT6},
      engine_(engine) {}

std::string Hints::GenerateHint() {
    return hintsList[size_t(engine_.random().Range(0, int(hintsList.size())))];
}

} // namespace game
