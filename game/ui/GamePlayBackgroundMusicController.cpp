/*
 * Picks the track that fits the current level's theme and keeps a single fade at a time working on
 * its volume. CheckGamePlayMusic decides between turning up a track that already fits and starting
 * another; StartGamePlayMusic records the type it started in currentMusicType, which the next
 * check compares with the level's type. The turn-up, turn-down and stop methods go through
 * ChangeVolume, so the latest request wins.
 */
#include "game/ui/GamePlayBackgroundMusicController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LevelMusicType.h"
#include "game/ui/FadeinOutController.h"

namespace game {

void GamePlayBackgroundMusicController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) engine::Log::Error("Game play music on '" + name() + "' has no audio source");
}

MusicType GamePlayBackgroundMusicController::GetLevelMusicType() const {
    if (!GameStateTracker::levelData) return MusicType::Classic;
    return LevelMusicType(GameStateTracker::levelData->levelName);
}

engine::ClipRef GamePlayBackgroundMusicController::TrackFor(MusicType type) const {
    switch (type) {
    case MusicType::Forest:
        return forestMusic;
    case MusicType::Winter:
        return winterMusic;
    case MusicType::Halloween:
        return halloweenMusic;
    case MusicType::Beach:
        return beachMusic;
    case MusicType::Classic:
    case MusicType::None:
        break;
    }
    // Classic and None leave the switch and share this track, which also serves as the fallback
    // for a value without a case.
    return classicMusic;
}

void GamePlayBackgroundMusicController::ChangeVolume(float volumeLevel, float fadeTime) {
    // The volume tasks are this controller's only tasks: a new change ends the one under way.
    StopAllTasks();
    StartTask(FadeinOutController::SetVolumeSmoothly(audioSource, volumeLevel, fadeTime));
}

void GamePlayBackgroundMusicController::CheckGamePlayMusic() {
    engine::AudioSource* source = audioSource.get();
    if (!source) {
        engine::Log::Error("Game play music on '" + name() + "' has no audio source");
        return;
    }
    // A track faded to 0 by StopGamePlayMusic still counts as playing, so it is turned up again
    // instead of restarted. With Forest playing and a Winter level current, the types differ and
    // the winter track is started.
    if (source->isPlaying() && GetLevelMusicType() == currentMusicType) {
        TurnUpSmoothlyGamePlayMusic();
        return;
    }
    if (source->isPlaying()) source->Stop();
    StartGamePlayMusic();
}

void GamePlayBackgroundMusicController::StartGamePlayMusic() {
    engine::AudioSource* source = audioSource.get();
    if (!source) {
        engine::Log::Error("Game play music on '" + name() + "' has no audio source");
        return;
    }
    // An older fade left running would change the volume along with the new one.
    StopAllTasks();
    // Silenced before Play, so the new track does not begin at the old volume.
    source->SetVolume(0);
    StartTask(FadeinOutController::SetVolumeSmoothly(audioSource, MAX_VOLUME, 4));
    const MusicType type = GetLevelMusicType();
    source->clip = TrackFor(type);
    source->Play();
    currentMusicType = type;
}

void GamePlayBackgroundMusicController::TurnUpSmoothlyGamePlayMusic() {
    ChangeVolume(MAX_VOLUME, 2);
}

void GamePlayBackgroundMusicController::TurnDownSmoothlyGamePlayMusic(float fadetime) {
    ChangeVolume(MIN_VOLUME, fadetime);
}

void GamePlayBackgroundMusicController::StopGamePlayMusic() {
    ChangeVolume(0, 2);
}

} // namespace game
