#pragma once
// Installed fonts by family name, as fontconfig knows them (the system's folders, the user's own and
// whatever the machine's font configuration adds), rather than by file paths that differ between systems.
#include <string>

struct _FcConfig;

namespace dribbix::play {

/// How heavy a face is asked for; fontconfig picks the nearest weight the family has.
enum class FontWeight { Regular, SemiBold, Bold };

/// The machine's font configuration, loaded while it lives: the window looks its faces up once and lets
/// all of fontconfig's memory go afterwards.
class FontFinder {
public:
    FontFinder();
    ~FontFinder();
    FontFinder(const FontFinder&) = delete;
    FontFinder& operator=(const FontFinder&) = delete;

    /// The file of the family's face nearest to the weight; empty when no font of that family is
    /// installed (fontconfig's substitute of another family does not count).
    std::string Find(const std::string& family, FontWeight weight) const;

private:
    _FcConfig* config_;
};

} // namespace dribbix::play
