/*
 * Checks which kinds of click make a ButtonClickSound play its clip, and that the music on the
 * same audio source carries on. Each case builds an object with a Button, an EventTrigger, both or
 * neither, then sends one button click and one event per trigger entry. The one-shots recorded by
 * the source are the measure.
 */
#include "game/ui/ButtonClickSound.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

using namespace engine;
using game::ButtonClickSound;

TEST(ButtonClickSound, ClicksOfTheButtonAndOfThePointerClickEntryPlayTheSoundOverTheMusic) {
    struct Case {
        const char* name;
        bool button, interactable;
        std::vector<EventTriggerType> entries;
        int expectedClicks; // after one button click and one of each pointer event
    };
    const Case cases[] = {
        {"button", true, true, {}, 1},
        {"button not interactable", true, false, {}, 0},
        {"pointer-click entry",
         false,
         true,
         {EventTriggerType::PointerDown, EventTriggerType::PointerClick},
         1},
        {"trigger without a click entry", false, true, {EventTriggerType::PointerDown}, 0},
        {"button and click entry", true, true, {EventTriggerType::PointerClick}, 2},
        {"neither", false, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        AudioSource* source = nullptr;
        Button* button = nullptr;
        EventTrigger* trigger = nullptr;
        const ClipRef click = MakeClip("ClickSound", 0.1f);
        e.Build([&] {
            auto& sound = e.CreateObject("Audio");
            source = &sound.AddComponent<AudioSource>();
            source->clip = MakeClip("menu", 0, true);
            auto& object = e.CreateObject("PlayButton");
            // Parts a case leaves out keep their null pointers, and the click steps below skip
            // them.
            if (c.button) {
                button = &object.AddComponent<Button>();
                button->interactable = c.interactable;
            }
            // An empty list means no EventTrigger component at all, so ButtonClickSound also has
            // to cope with its absence.
            if (!c.entries.empty()) {
                trigger = &object.AddComponent<EventTrigger>();
                for (EventTriggerType type : c.entries)
                    trigger->Add(type);
            }
            auto& clickSound = object.AddComponent<ButtonClickSound>();
            clickSound.audioSource = source;
            clickSound.ClickSound = click;
        });
        source->Play();
        if (button) button->Click();
        if (trigger)
            for (EventTriggerType type : c.entries)
                trigger->Fire(type);
        // The two routes add up: a button plus a PointerClick entry gives 1 + 1 = 2. PointerDown
        // is fired as well but must add nothing, so the case with both pointer entries still
        // expects 1.
        EXPECT_EQ(source->oneShotCount(), c.expectedClicks);
        for (const AudioSource::OneShot& shot : source->oneShots())
            EXPECT_EQ(shot.clip, click);
        // The click is a one-shot on top of the source's own clip, so the menu music must still be
        // both assigned and playing.
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->clip->name, "menu");
    }
}
