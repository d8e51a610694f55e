#pragma once
// Copies the remote tuning values into the places the game keeps them: the level table's target
// scores (again whenever the remote settings report new values), the ad switch and the Adventure
// round's extra-time offer values (once, 2 s after the component starts).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"

namespace game {

class LevelDeterminer;

class RemoteGameDataUpdater : public engine::Component {
public:
    /// The level table, looked up when the update runs.
    engine::Ref<LevelDeterminer> levelDeterminer;

    /// Starts the update sequence when a level table exists.
    void Start() override;
    /// Hands each level's remote target score (0 when absent) to the level table.
    void HandleRemoteLevelSettingsUpdate();
    /// AdSwitch := the remote "AdSwitch" (1 when absent).
    void HandleAdSwitch();
    /// The four values of the extra-time offer, with their defaults when absent.
    void HandleVideoAdProbabilites();

private:
    engine::Task UpdateSequence();
    // Dropped with the component, so a scene that is gone is never called back.
    engine::Connection remoteUpdate_;
};

} // namespace game
