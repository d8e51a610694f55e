#pragma once
// Passes the shared anchor's results to the intro's panels and reports this phone's player as having
// found the anchor (AnchorResolved, to everyone).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace game {

class GameIntroController;

class CloudAnchorStatus : public engine::Component {
public:
    engine::Ref<GameIntroController> gameIntroController;

    /// The host's hosting panel, or a joining phone's finding-anchor panel.
    void OnAnchorInstantiated(bool isHost);
    /// The host's anchor-hosted panel, and the host's own report.
    void OnAnchorHosted(bool success, const std::string& response);
    /// The joining phone's waiting-for-start panel and its report; a failure, or a success once the match
    /// runs, is only logged.
    void OnAnchorResolved(bool success, const std::string& response);
    /// Sends AnchorResolved with this phone's own player id.
    void SendResolvedStatus();
    /// After the host's reset: the surface search again, with the hosting phase's panels put away.
    void ShowSurfaceSearchAgain();
};

} // namespace game
