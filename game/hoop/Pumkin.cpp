/*
 * Answers contacts with the hoop's floor outside multiplayer: the rim's animation is started on
 * each such contact, while soundCreated holds the sound to a single play.
 */
#include "game/hoop/Pumkin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"

#include <string>

namespace game {

void Pumkin::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void Pumkin::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->name() != Hoop::FLOOR) return;
    if (IsMultiplayer(GameStateTracker::gameMode)) return;
    if (auto* hoop = engine().FindObjectOfType<Hoop>())
        if (auto* animator = hoop->rim ? hoop->rim->GetComponent<engine::Animator>() : nullptr)
            animator->Play(std::string(RIM_ANIMATION));
    // The mark is set only together with a real Play, so a contact without an audio source does
    // not use up the sound.
    if (!soundCreated && audioSource) {
        audioSource->Play();
        soundCreated = true;
    }
}

} // namespace game
