/*
 * Subscribes one sound routine to the object's button and to its event trigger, whichever of them
 * exist when the object wakes. The source and the clip are checked at each click and not at
 * waking, so they may be assigned later.
 */
#include "game/ui/ButtonClickSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"

namespace game {

void ButtonClickSound::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        buttonClicked_ = button->onClick.Connect([this] { PlayClickSound(); });
    if (auto* trigger = GetComponent<engine::EventTrigger>())
        for (engine::EventTrigger::Entry& entry : trigger->triggers)
            if (entry.eventID == engine::EventTriggerType::PointerClick && entry.callback) {
                pointerClicked_ = entry.callback->Connect([this] { PlayClickSound(); });
                // pointerClicked_ holds a single connection, so only the first pointer-click entry
                // with a callback is used.
                break;
            }
}

void ButtonClickSound::PlayClickSound() {
    engine::AudioSource* source = audioSource.get();
    if (!source || !ClickSound) {
        engine::Log::Warning("Click sound on '" + name() + "' has no audio source or clip");
        return;
    }
    source->PlayOneShot(ClickSound);
}

} // namespace game
