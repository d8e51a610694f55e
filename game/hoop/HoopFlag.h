#pragma once
// Blows the hoop's cloth flag with the current wind, scaled by the hoop's wind force and the scene size.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace game {

class Hoop;
class HoopBehaviour;

class HoopFlag : public engine::Component {
public:
    engine::Ref<engine::Cloth> cloth;
    engine::Ref<Hoop> hoop;
    engine::Ref<HoopBehaviour> hoopBehaviour;
    float sceneSize = 1.0f; ///< taken when the flag starts
    /// How strongly this flag answers the wind (a model setting).
    float windForceMultiplier = 1.0f;

    /// Finds what the template left empty: the cloth on this object, the hoop and its wind holder above it.
    void Start() override;
    void Update() override;
};

} // namespace game
