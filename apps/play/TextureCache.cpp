/*
 * Turns pictures into GL textures on demand and keeps one entry for each pair of picture address
 * and filter mode. Get finds or uploads a texture, and Collect drops those whose picture has died.
 * Entries hold the picture weakly, so the cache does not keep pixels alive. Get, Collect and the
 * destructor all make GL calls, so the GL context must be current for them.
 */
#include "apps/play/TextureCache.h"

#include "apps/play/Gl.h"
#include "engine/core/Log.h"

namespace dribbix::play {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_)
        if (entry.name) glDeleteTextures(1, &entry.name);
}

unsigned TextureCache::Get(const std::shared_ptr<const engine::Texture>& texture, bool pointFilter) {
    if (!texture) return 0;
    // The filter is part of the key because it is set on the GL texture itself, not at draw time.
    const auto key = std::make_pair(texture.get(), pointFilter);
    auto it = entries_.find(key);
    // Same address but a new picture: the old one was freed and its memory reused.
    if (it != entries_.end() && it->second.picture.lock() != texture) {
        if (it->second.name) glDeleteTextures(1, &it->second.name);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it != entries_.end()) return it->second.name;

    Entry entry{texture, 0};
    // Negative sizes become 0 before the cast, which would otherwise wrap to a huge number. A
    // 64x32 picture needs 64 * 32 * 4 = 8192 bytes.
    const size_t expected = size_t(std::max(texture->width, 0)) * size_t(std::max(texture->height, 0)) * 4;
    if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != expected) {
        engine::Log::Warning("Picture '" + texture->name + "' has " + std::to_string(texture->rgba.size()) +
                             " bytes for " + std::to_string(texture->width) + "x" +
                             std::to_string(texture->height) + " pixels; not drawn");
        // The failure is stored under name 0, so later calls return early without repeating the
        // warning.
        entries_.emplace(key, entry);
        return 0;
    }
    glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    const GLint filter = pointFilter ? GL_NEAREST : GL_LINEAR;
    // No mipmaps are uploaded, and GL's default minifying filter needs them, so this one must be
    // set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    entries_.emplace(key, entry);
    return entry.name;
}

void TextureCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.picture.expired()) {
            if (it->second.name) glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace dribbix::play
