#pragma once
// The play scene's help while no surface is found: the player may let the hoop float in the air in
// front of the camera, or keep searching. A single player and the host see their own button layout; a
// joining phone never places the hoop and sees neither.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class ModelPlacer;
class ModelPlacerARCore;
class ModelPlacerARKit;

class SearchHelpPanelController : public engine::Component {
public:
    /// The hoop placers; the one of the other platform is empty.
    engine::Ref<ModelPlacerARCore> modelPlacerARCore;
    engine::Ref<ModelPlacerARKit> modelPlacerARKit;
    /// The button layouts for single player and for the host.
    engine::Ref<engine::GameObject> viewForSingle, viewForMulti;

    /// Shows the layout of the mode when the panel is first shown.
    void Start() override;
    /// The hoop floats in front of the camera; the panel closes.
    void AirMode();
    /// Placement on a found surface again; the panel closes.
    void KeepSearching();

private:
    /// The ARCore placer when present, else the ARKit one; null when neither is.
    ModelPlacer* Placer() const;
};

} // namespace game
