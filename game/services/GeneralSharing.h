#pragma once
// A button's helper: writes a picture to the data folder as MyImage.png and starts a send request
// directly (no chooser). The request carries text only; the file is checked for existence, not attached.
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

class GeneralSharing : public engine::Component {
public:
    static constexpr std::string_view FILE_NAME = "MyImage.png";

    /// The picture shared (set in the scene); its alpha is not kept in the file.
    std::shared_ptr<const engine::Texture> MyImage;

    /// Writes and shares at the end of this frame.
    void OnShareSimpleText();

    /// Where the picture is written: MyImage.png in the application's data folder; empty without one.
    static std::string ImagePath();
};

} // namespace game
