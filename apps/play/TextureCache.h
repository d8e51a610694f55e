#pragma once
// GL textures for the interface's pictures, uploaded when first drawn and freed once their picture is
// gone. A picture drawn both smooth and point-filtered gets one texture for each.
#include "engine/ui/Widgets.h"

#include <map>
#include <memory>
#include <utility>

namespace dribbix::play {

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    /// The GL texture name of the picture; 0 for a picture whose pixels do not match its size (logged once).
    unsigned Get(const std::shared_ptr<const engine::Texture>& texture, bool pointFilter);
    /// Frees the textures of pictures nobody holds any more.
    void Collect();

private:
    struct Entry {
        std::weak_ptr<const engine::Texture> picture;
        unsigned name = 0;
    };
    std::map<std::pair<const engine::Texture*, bool>, Entry> entries_;
};

} // namespace dribbix::play
