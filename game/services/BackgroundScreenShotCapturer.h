#pragma once
// A button's helper: grabs a square of the screen as wide as the screen, centred a third of the screen
// height above the bottom edge (or resting on it when the screen is not tall enough), and shows it in an
// image frame of the interface.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class BackgroundScreenShotCapturer : public engine::Component {
public:
    /// Screen rectangle in whole pixels, y from the bottom edge.
    struct CaptureRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const CaptureRect&) const = default;
    };

    /// The image that shows the captured picture (set in the scene).
    engine::Ref<engine::Image> screenShotImageFrame;

    /// Captures at the end of this frame and shows the picture at the end of the next one.
    void CaptureScreenShot();

    /// The square captured on a screen of width × height pixels: side = width, y = height / 3 − width / 2
    /// when width / 2 < height / 3, else 0 (integer divisions).
    static CaptureRect CaptureRectFor(int screenWidth, int screenHeight);
};

} // namespace game
