/*
 * Gets a font atlas ready for use, from a file in the user's cache folder when it fits, else by
 * building it and writing that file. ReadyFontAtlas hashes the inputs of the build into a key, and
 * Restore refuses a file whose key, sizes or counts disagree. It changes the atlas only after the
 * whole file has been read. Serialize and Restore have to name the same fields in the same order,
 * since the file holds raw values in the machine's own layout with nothing to tell them apart.
 */
#include "apps/play/FontAtlasCache.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <imgui.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dribbix::play {
namespace {

// Eight characters without a terminating zero, so the array is written and compared whole.
constexpr char MAGIC[8] = {'D', 'R', 'B', 'X', 'F', 'O', 'N', 'T'};
// Has to change whenever the fields in Serialize and Restore do: the key covers the build's
// inputs, not the file's layout.
constexpr std::uint32_t FORMAT = 1;
// Beyond this the file is no atlas of ours.
constexpr std::uint64_t MAX_TEXTURE_PIXELS = 8192u * 8192u;
// Limits the rectangle count and each font's glyph count, so a stored number fits an int before it
// sizes a vector.
constexpr std::uint64_t MAX_ITEMS = 1u << 20;

// FNV-1a over 64-bit words: the key only has to change when an input changes.
struct Hash {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Whole words first, then the remaining bytes singly: ten bytes take one word step and two
        // byte steps. The memcpy allows for data that isn't aligned to eight.
        for (; size >= 8; size -= 8, bytes += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            value = (value ^ word) * 0x100000001b3ull;
        }
        for (; size > 0; --size, ++bytes)
            value = (value ^ *bytes) * 0x100000001b3ull;
    }
    // Hashes the bytes as they lie in memory, so it suits plain values; a pointer would give a
    // different key at each run.
    template <class T> void Add(const T& v) { Add(&v, sizeof v); }
};

// Everything ImFontAtlas::Build reads.
std::uint64_t KeyOf(const ImFontAtlas& atlas) {
    Hash h;
    // Glyphs and rectangles are stored as raw structs, so another ImGui version or character width
    // must lead to another key.
    h.Add(int(IMGUI_VERSION_NUM));
    h.Add(sizeof(ImWchar));
    h.Add(sizeof(ImFontGlyph));
    h.Add(atlas.Flags);
    h.Add(atlas.TexDesiredWidth);
    h.Add(atlas.TexGlyphPadding);
    h.Add(atlas.FontBuilderFlags);
    h.Add(atlas.ConfigData.Size);
    for (const ImFontConfig& c : atlas.ConfigData) {
        h.Add(c.FontDataSize);
        // The font's content counts, not just its length, so an edited font of equal size is
        // noticed.
        if (c.FontData) h.Add(c.FontData, std::size_t(c.FontDataSize));
        h.Add(c.FontNo);
        h.Add(c.SizePixels);
        h.Add(c.OversampleH);
        h.Add(c.OversampleV);
        h.Add(c.PixelSnapH);
        h.Add(c.GlyphExtraSpacing);
        h.Add(c.GlyphOffset);
        h.Add(c.GlyphMinAdvanceX);
        h.Add(c.GlyphMaxAdvanceX);
        h.Add(c.MergeMode);
        h.Add(c.FontBuilderFlags);
        h.Add(c.RasterizerMultiply);
        h.Add(c.EllipsisChar);
        // The list ends at a zero; a null list adds nothing.
        for (const ImWchar* r = c.GlyphRanges; r && *r; ++r)
            h.Add(*r);
        // Which font of the atlas the configuration fills.
        for (int i = 0; i < atlas.Fonts.Size; ++i)
            if (atlas.Fonts[i] == c.DstFont) h.Add(i);
    }
    return h.value;
}

// Only absolute folders are accepted, so a relative XDG_CACHE_HOME falls through to HOME. An empty
// path means there is no place for a cache, and ReadyFontAtlas then neither reads nor writes one.
std::filesystem::path CacheFile() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path folder;
    if (xdg && *xdg == '/')
        folder = xdg;
    else if (home && *home == '/')
        folder = std::filesystem::path(home) / ".cache";
    else
        return {};
    return folder / "dribbix" / "font-atlas.bin";
}

struct Writer {
    std::vector<unsigned char> bytes;
    void Put(const void* data, std::size_t size) {
        // A font without glyphs passes a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (size == 0) return;
        const std::size_t at = bytes.size();
        bytes.resize(at + size);
        std::memcpy(bytes.data() + at, data, size);
    }
    template <class T> void Put(const T& v) { Put(&v, sizeof v); }
};

struct Reader {
    const std::vector<unsigned char>& bytes;
    std::size_t at = 0;
    bool Get(void* data, std::size_t size) {
        // at never passes the end, so the subtraction can't wrap; a refused read leaves at where
        // it was.
        if (bytes.size() - at < size) return false;
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        return true;
    }
    template <class T> bool Get(T& v) { return Get(&v, sizeof v); }
};

// The file: magic, format, key, the size of the head, the head (sizes, rectangles, fonts and glyphs),
// then the texture's pixels, which are read straight into the atlas's own buffer.
std::vector<unsigned char> Serialize(const ImFontAtlas& atlas, std::uint64_t key) {
    // The head is collected in a writer of its own because its size has to stand in front of it.
    Writer w;
    w.Put(atlas.TexWidth);
    w.Put(atlas.TexHeight);
    w.Put(atlas.TexUvScale);
    w.Put(atlas.TexUvWhitePixel);
    w.Put(atlas.TexUvLines);
    w.Put(atlas.TexPixelsUseColors);
    w.Put(atlas.PackIdMouseCursors);
    w.Put(atlas.PackIdLines);
    w.Put(std::uint64_t(atlas.CustomRects.Size));
    // Taken by value, so clearing the pointer leaves the atlas's own rectangle alone.
    for (ImFontAtlasCustomRect r : atlas.CustomRects) {
        r.Font = nullptr; // only the atlas's own rectangles (cursors, lines) are ever added here
        w.Put(r);
    }
    w.Put(std::uint64_t(atlas.Fonts.Size));
    for (const ImFont* f : atlas.Fonts) {
        w.Put(f->FontSize);
        w.Put(f->Ascent);
        w.Put(f->Descent);
        // Stored as an index, since a pointer would mean nothing in the next run: if the first
        // font uses configurations 0 and 1, the second is stored with 2.
        w.Put(int(f->ConfigData - atlas.ConfigData.Data));
        w.Put(f->ConfigDataCount);
        w.Put(f->FallbackChar);
        w.Put(f->EllipsisChar);
        w.Put(f->DotChar);
        w.Put(f->MetricsTotalSurface);
        // The count goes ahead of the glyphs so that Restore can size its array first.
        w.Put(std::uint64_t(f->Glyphs.Size));
        w.Put(f->Glyphs.Data, sizeof(ImFontGlyph) * std::size_t(f->Glyphs.Size));
    }
    Writer file;
    file.Put(MAGIC);
    file.Put(FORMAT);
    file.Put(key);
    file.Put(std::uint64_t(w.bytes.size()));
    file.Put(w.bytes.data(), w.bytes.size());
    // One byte a pixel; the length isn't stored because width times height gives it.
    file.Put(atlas.TexPixelsAlpha8, std::size_t(atlas.TexWidth) * std::size_t(atlas.TexHeight));
    // A member isn't moved out by a plain return, so without std::move the whole buffer would be
    // copied.
    return std::move(file.bytes);
}

// Reads exactly size bytes.
bool ReadAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<unsigned char*>(data);
    // read may deliver less than asked, so it goes on from where it stopped; the end of the file
    // or an error before the last byte counts as failure.
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// The atlas as it was stored, when the open file holds an atlas of exactly these inputs.
bool Restore(ImFontAtlas& atlas, int fd, std::uint64_t fileSize, std::uint64_t key) {
    char magic[8];
    std::uint32_t format = 0;
    std::uint64_t storedKey = 0, headSize = 0, count = 0;
    // The key is compared before anything of the head is read, so an outdated file costs little. A
    // head can't be larger than its file, which bounds the allocation below.
    if (!ReadAll(fd, magic, sizeof magic) || std::memcmp(magic, MAGIC, 8) != 0 ||
        !ReadAll(fd, &format, sizeof format) || format != FORMAT ||
        !ReadAll(fd, &storedKey, sizeof storedKey) || storedKey != key ||
        !ReadAll(fd, &headSize, sizeof headSize) || headSize > fileSize)
        return false;
    std::vector<unsigned char> head(headSize);
    if (!ReadAll(fd, head.data(), head.size())) return false;
    Reader r{head};
    int width = 0, height = 0;
    ImVec2 uvScale, white;
    ImVec4 lines[IM_DRAWLIST_TEX_LINES_WIDTH_MAX + 1];
    unsigned char colors = 0; // a bool as stored: read as a byte, whatever the file holds
    int cursors = 0, linesId = 0;
    // The product is taken in 64 bits so that large sizes can't overflow it. The two ids index the
    // rectangles, with -1 let through: for a count of 2 they may be -1, 0 or 1.
    if (!r.Get(width) || !r.Get(height) || width <= 0 || height <= 0 ||
        std::uint64_t(width) * std::uint64_t(height) > MAX_TEXTURE_PIXELS || !r.Get(uvScale) ||
        !r.Get(white) || !r.Get(lines) || !r.Get(colors) || !r.Get(cursors) || !r.Get(linesId) ||
        !r.Get(count) || count > MAX_ITEMS || cursors < -1 || linesId < -1 || cursors >= int(count) ||
        linesId >= int(count))
        return false;
    ImVector<ImFontAtlasCustomRect> rects;
    rects.resize(int(count));
    if (!r.Get(rects.Data, sizeof(ImFontAtlasCustomRect) * std::size_t(count))) return false;
    for (ImFontAtlasCustomRect& rect : rects)
        rect.Font = nullptr; // as stored: no pointer is ever taken from the file
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    const std::uint64_t headerSize = sizeof MAGIC + sizeof format + sizeof storedKey + sizeof headSize;
    // The sizes must add up exactly: 28 header bytes, a head of 5000 and a 512 by 256 texture need
    // a file of 136100. A cut or lengthened file fails here before the texture is allocated.
    if (fileSize != headerSize + headSize + pixels) return false;
    // The fonts must already have been added to the atlas; the file fills them in but creates
    // none.
    if (!r.Get(count) || count != std::uint64_t(atlas.Fonts.Size)) return false;
    // Holds a font's values until the rest of the file has passed, so a late failure leaves the
    // atlas as Build expects it.
    struct FontData {
        float size, ascent, descent;
        int config;
        short configCount;
        ImWchar fallback, ellipsis, dot;
        int surface;
        ImVector<ImFontGlyph> glyphs;
    };
    std::vector<FontData> fonts(count);
    for (FontData& f : fonts) {
        std::uint64_t glyphs = 0;
        if (!r.Get(f.size) || !r.Get(f.ascent) || !r.Get(f.descent) || !r.Get(f.config) ||
            !r.Get(f.configCount) || !r.Get(f.fallback) || !r.Get(f.ellipsis) || !r.Get(f.dot) ||
            !r.Get(f.surface) || !r.Get(glyphs) || glyphs > MAX_ITEMS || f.config < 0 || f.configCount < 1 ||
            f.config + f.configCount > atlas.ConfigData.Size)
            return false;
        f.glyphs.resize(int(glyphs));
        if (!r.Get(f.glyphs.Data, sizeof(ImFontGlyph) * std::size_t(glyphs))) return false;
    }
    // Bytes left over mean that the head was written with other fields than were read here.
    if (r.at != head.size()) return false;
    // Allocated with ImGui's allocator because the atlas takes ownership and frees it the same
    // way. The descriptor now stands right behind the head, at the first pixel.
    auto* texture = static_cast<unsigned char*>(IM_ALLOC(pixels));
    if (!ReadAll(fd, texture, pixels)) {
        IM_FREE(texture);
        return false;
    }

    // Everything checked: the atlas takes it over as Build would have left it.
    atlas.ClearTexData();
    atlas.TexWidth = width;
    atlas.TexHeight = height;
    atlas.TexUvScale = uvScale;
    atlas.TexUvWhitePixel = white;
    std::memcpy(atlas.TexUvLines, lines, sizeof lines);
    atlas.TexPixelsUseColors = colors != 0;
    atlas.PackIdMouseCursors = cursors;
    atlas.PackIdLines = linesId;
    // The swap leaves the old rectangles in the local vector, which frees them on return.
    atlas.CustomRects.swap(rects);
    atlas.TexPixelsAlpha8 = texture;
    for (int i = 0; i < atlas.Fonts.Size; ++i) {
        ImFont& font = *atlas.Fonts[i];
        FontData& f = fonts[size_t(i)];
        font.ClearOutputData();
        font.FontSize = f.size;
        font.Ascent = f.ascent;
        font.Descent = f.descent;
        font.ContainerAtlas = &atlas;
        // The stored index becomes a pointer into this run's configurations.
        font.ConfigData = &atlas.ConfigData[f.config];
        font.ConfigDataCount = f.configCount;
        font.FallbackChar = f.fallback;
        font.EllipsisChar = f.ellipsis;
        font.DotChar = f.dot;
        font.MetricsTotalSurface = f.surface;
        font.Glyphs.swap(f.glyphs);
        // The lookup tables aren't in the file; they are derived from the glyphs, which must be in
        // place by now.
        font.BuildLookupTable();
    }
    // ImGui's IsBuilt goes by this flag.
    atlas.TexReady = true;
    return true;
}

bool RestoreFromFile(ImFontAtlas& atlas, const std::filesystem::path& path, std::uint64_t key) {
    // A symbolic link as the file itself is refused. The checks below use the open descriptor, so
    // they concern the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool restored =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Restore(atlas, fd, std::uint64_t(st.st_size), key);
    ::close(fd);
    return restored;
}

// A cache is a convenience: a write that fails is told once in the log and the game goes on.
void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::error_code ec;
    // The result isn't looked at here: without the folder the open below fails, and that is
    // logged.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Lies beside the target so that the rename stays within one file system; the process id keeps
    // two running games from writing into the same file.
    const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        // write may take only a part, so the loop goes on from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        if (written) done += std::size_t(n);
    }
    // Closed after a failed write too; an error on closing also keeps the file from being renamed
    // into place.
    if (fd >= 0) written = ::close(fd) == 0 && written;
    // The rename replaces the file whole: a reader sees the old atlas or the new one.
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return;
    // Kept before unlink can overwrite it.
    const int error = errno;
    ::unlink(temporary.c_str());
    engine::Log::Info("The font atlas is not cached in " + path.string() + ": " + std::strerror(error));
}

} // namespace

// The fonts have to be added and configured beforehand. False means that Build itself failed; a
// missing, stale or unwritable cache file only costs the time of a build.
bool ReadyFontAtlas(ImFontAtlas& atlas) {
    const auto start = std::chrono::steady_clock::now();
    auto took = [&] {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        return std::to_string(int(std::lround(ms.count()))) + " ms";
    };
    // Computed once, before Build, and stored with the result, so the next start finds the file by
    // the same inputs.
    const std::uint64_t key = KeyOf(atlas);
    const std::filesystem::path file = CacheFile();
    if (!file.empty() && RestoreFromFile(atlas, file, key)) {
        engine::Log::Debug("Font atlas read from " + file.string() + " in " + took());
        return true;
    }
    if (!atlas.Build()) return false;
    if (!file.empty()) WriteFile(file, Serialize(atlas, key));
    engine::Log::Debug("Font atlas built and stored in " + took());
    return true;
}

} // namespace dribbix::play
