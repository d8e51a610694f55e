#include "game/hoop/HoopBehaviour.h"

namespace game {

void HoopBehaviour::ReportWindDirection(const glm::vec3& direction) {
    windDirection = direction;
    windDirectionReported.Emit(direction);
}

} // namespace game
