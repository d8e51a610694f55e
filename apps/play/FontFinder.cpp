/*
 * Finds the file of an installed font through fontconfig. The constructor loads a configuration,
 * Find turns a family and a weight into a search pattern and asks for the best match, and the
 * destructor gives the memory back. Fontconfig tends to answer with a substitute when the family
 * is missing, so a match counts only once HasFamily has found the requested name on it.
 */
#include "apps/play/FontFinder.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace dribbix::play {
namespace {

int FcWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::SemiBold:
        return FC_WEIGHT_SEMIBOLD;
    case FontWeight::Bold:
        return FC_WEIGHT_BOLD;
    case FontWeight::Regular:
        break;
    }
    return FC_WEIGHT_REGULAR;
}

// A font lists every name of its family (e.g. "Inter" and "Inter Semi Bold"); any of them may match.
bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (::strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
    return false;
}

} // namespace

FontFinder::FontFinder() : config_(FcInitLoadConfigAndFonts()) {}

FontFinder::~FontFinder() {
    if (config_) FcConfigDestroy(config_);
    FcFini(); // nothing else in the process uses fontconfig
}

std::string FontFinder::Find(const std::string& family, FontWeight weight) const {
    if (!config_) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeight(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions on the pattern first: the configuration's own rules,
    // then defaults for what is still unset.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return {};
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to the font pattern, so it is copied into the string before the pattern is
    // destroyed.
    if (HasFamily(font, family) && FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(font);
    return file;
}

} // namespace dribbix::play
