#pragma once
// What the two hoop placers share. A placer aims at a fixed point of the screen until it strikes a
// found plane, creates the current level's hoop there at the scene's scale, facing the player, then
// lets the hoop follow the aim (a horizontal drag turns it) until the confirm action fixes it. In air
// mode the hoop floats in front of the camera instead. ModelPlacerARCore and ModelPlacerARKit fill in
// how each platform hit-tests, keeps its hit and shows its visualisers.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"
#include "game/core/GameMode.h"
#include "game/core/ModelPlacementState.h"
#include "platform/ar/TrackableHit.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class PanRecognizer;
struct PanEvent;
} // namespace engine

namespace game {

class ModelPlacer : public engine::Component {
public:
    /// Degrees of turn per screen pixel and centimetre of a drag.
    static constexpr float ROTATION_VELOCITY = 0.5f;
    /// A drag turns the hoop once it has moved this far, centimetres.
    static constexpr float ROTATE_MINIMUM_CM = 0.5f;
    /// Tag of the found surface's stand-in, which the single-player move slides the hoop over.
    static constexpr std::string_view INFINITE_PLANE_TAG = "infiniteplane";
    /// Added to the camera's forward for the single-player move: the hoop sits a little below the aim.
    static constexpr glm::vec3 AIM_DROP{0.0f, -0.2f, 0.0f};

    ModelPlacementState modelPlacementState = ModelPlacementState::SearchingPlane;
    bool isModelCreated = false;
    bool isModelPlaced = false;
    bool IsModelPlaced() const { return isModelPlaced; }
    /// The current level's hoop, taken when the placer is created and again when the hoop is placed anew.
    engine::Template modelToBePlaced;
    /// The hoop once created.
    engine::Ref<engine::GameObject> placedModel;
    /// The mode when the placer was created.
    GameMode gameMode = GameMode::Adventure;
    /// The object tagged "ARCamera", looked up when the hoop is created.
    engine::Ref<engine::GameObject> ARCamera;
    /// Stands for the found surface: created with the hoop at the first plane hit.
    engine::Template infinitePlane;
    /// The last physics ray's results.
    std::vector<engine::RaycastHit> raycastHits;
    /// The hoop's world rotation when it was confirmed.
    glm::quat modelRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The hoop's world position when it was confirmed: where a host that confirmed in air mode, with
    /// no plane hit, makes the shared anchor.
    glm::vec3 modelPosition{0.0f};
    /// Set by the search-help panel: the hoop floats in front of the camera.
    bool airModeOn = false;
    /// Distance in front of the camera in air mode before the scene's scale, metres.
    float airModePlaceDistance = 3.0f;
    /// The drag that turns the hoop, registered while placing.
    std::shared_ptr<engine::PanRecognizer> panRecognizer;

    /// Back to searching: the next plane hit creates a new hoop (an earlier one stays where it is).
    void ResetPlacement();
    /// Takes the hoop to create from the current level again: after the next Adventure level the hoop
    /// placed anew is that level's, not the one the placer started with.
    void TakeCurrentLevelHoop();
    /// The placing panel's confirm action: fixes the hoop (on the hosting phone the local hoop goes,
    /// the shared one comes over the network).
    void FinishPlacement();

    /// Takes the hoop and the mode from the game state; a placer whose AR root is not running removes
    /// its own object.
    void Awake() override;
    /// With a network session running, the mode becomes Server or Client by this phone's role.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    /// The camera of this placer's AR root when that root is running, else null.
    virtual engine::Camera* FindRootCamera() const = 0;
    /// The camera taken from the root at creation.
    virtual engine::Camera* RootCamera() const = 0;
    /// The platform's hit test at the aiming point; creates or moves the hoop on a hit.
    virtual void HitTest() = 0;
    /// First step of a create (hit null: the empty hit of air mode); false stops the create.
    virtual bool BeginCreate(const platform::TrackableHit* hit) = 0;
    /// After the hoop is made, turned and scaled.
    virtual void OnModelCreated(engine::GameObject& /*model*/) {}
    /// Whether a move outside air mode may go to the hit.
    virtual bool MoveAccepts(const platform::TrackableHit& hit) const = 0;
    /// Keeps the hit the hoop was moved to.
    virtual void KeepMovedHit(const platform::TrackableHit& hit) = 0;
    virtual void RemovePlaneVisualizer() = 0;
    virtual void RemovePointCloud() = 0;
    virtual void LogFinishing() {}

    /// The screen point every hit test aims at: half the width (whole pixels), a third of the height.
    glm::vec2 AimPoint() const;
    void CreateModel(const platform::TrackableHit* hit);
    void MoveModel(const platform::TrackableHit* hit);

private:
    void PlacementStep();
    void PhysicsMove();
    void RegisterRotateGesture();
    void UnregisterRotateGesture();
    void Rotate(const engine::PanEvent& pan);

    engine::Connection rotateConnection_;
};

} // namespace game
