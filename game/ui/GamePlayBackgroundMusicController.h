#pragma once
// The play scene's music: one theme track per level theme, turned up, down or off by the Adventure
// round. Every volume change replaces the one running before it.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/MusicType.h"

namespace game {

class GamePlayBackgroundMusicController : public engine::Component {
public:
    static constexpr float MAX_VOLUME = 0.5f;
    static constexpr float MIN_VOLUME = 0.2f;

    /// The source on the same object; taken when created unless the scene set one.
    engine::Ref<engine::AudioSource> audioSource;
    engine::ClipRef classicMusic, forestMusic, winterMusic, halloweenMusic, beachMusic;
    /// The track last started.
    MusicType currentMusicType = MusicType::None;

    /// Keeps the level's track playing (turned up), or starts it when another or none plays.
    void CheckGamePlayMusic();
    /// Starts the level's track from silence and raises it to MAX_VOLUME over 4 s.
    void StartGamePlayMusic();
    /// Raises the volume to MAX_VOLUME over 2 s.
    void TurnUpSmoothlyGamePlayMusic();
    /// Lowers the volume to MIN_VOLUME over fadetime seconds.
    void TurnDownSmoothlyGamePlayMusic(float fadetime);
    /// Lowers the volume to 0 over 2 s and holds it there; the track keeps running silently.
    void StopGamePlayMusic();
    /// The music type of GameStateTracker's current level; Classic when there is none.
    MusicType GetLevelMusicType() const;

    void Awake() override;

private:
    void ChangeVolume(float volumeLevel, float fadeTime);
    engine::ClipRef TrackFor(MusicType type) const;
};

} // namespace game
