/*
 * Builds the store link for the running platform and the support mail link. Query text is escaped
 * in two passes: form escaping first, then each plus sign becomes %20.
 */
#include "game/services/StoreLinks.h"

#include "engine/core/Application.h"
#include "game/services/StoreConfiguration.h"

namespace game {
namespace {

constexpr const char* MAIL_SUBJECT = "Dribbix";
constexpr const char* MAIL_BODY = "";

// Plain ASCII ranges keep the result independent of the locale; the bytes of a multi-byte UTF-8
// character all fall outside them and get escaped.
bool StaysAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '*';
}

// application/x-www-form-urlencoded: a space becomes "+", reserved and non-ASCII bytes %XX.
std::string FormEscape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (StaysAsIs(c)) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: byte 0xC3
            // becomes %C3. The unsigned type of c keeps both indexes within 0 to 15.
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

} // namespace

std::string EscapeUrl(std::string_view text) {
    // For example, "a+b c" is first escaped to "a%2Bb+c" and then becomes "a%2Bb%20c".
    std::string escaped = FormEscape(text);
    // A "+" in the text itself was escaped to %2B above, so every "+" left stands for a space.
    std::string out;
    for (char c : escaped)
        out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

std::string StorePageUrl() {
    if (engine::Application::platform == engine::RuntimePlatform::IPhonePlayer)
        return std::string("itms-apps://itunes.apple.com/app/id") + StoreConfiguration::appStoreId;
    return std::string("market://details?id=") + StoreConfiguration::packageName;
}

std::string SupportMailUrl() {
    return std::string("mailto:") + StoreConfiguration::SUPPORT_MAIL_ADRESS +
           "?subject=" + EscapeUrl(MAIL_SUBJECT) + "&body=" + EscapeUrl(MAIL_BODY);
}

} // namespace game
