/*
 * Stores the wind direction before emitting it, so a listener that reads the field sees the new
 * value.
 */
#include "game/core/HoopBehaviour.h"

void HoopBehaviour::ReportWindDirection(const glm::vec3& direction) {
    windDirection = direction;
    windDirectionReported.Emit(direction);
}
