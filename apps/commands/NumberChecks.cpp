/*
 * Builds CLI11 validators that parse an option's text themselves and return an empty string for a
 * good value or a sentence for a refused one. Each builder words its range once, then uses that
 * text both in the refusal and as the validator's description.
 */
#include "apps/commands/NumberChecks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dribbix {
namespace {

// The shortest plain text of a limit: 0.1, 86400, 2000.
std::string Figure(double value) {
    char text[32];
    // Unlike std::to_string, which would write 86400.000000, %g drops the trailing zeros.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

} // namespace

CLI::Validator WholeNumber(long long min, long long max) {
    const std::string range = max == std::numeric_limits<long long>::max()
                                  ? std::to_string(min) + " or more"
                                  : "from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](const std::string& text) {
            // strtoll reports overflow through errno and never clears it, so a stale ERANGE would
            // refuse a good number.
            errno = 0;
            char* end = nullptr;
            const long long value = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || errno == ERANGE || value < min || value > max)
                return "'" + text + "' is not a whole number " + range;
            return std::string();
        },
        range);
}

CLI::Validator Number(double min, double max) {
    const std::string range = "from " + Figure(min) + " to " + Figure(max);
    return CLI::Validator(
        [min, max, range](const std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // Both comparisons are false for NaN, so the negated form refuses it.
            if (text.empty() || *end != '\0' || !(value >= min && value <= max))
                return "'" + text + "' is not a number " + range;
            return std::string();
        },
        range);
}

} // namespace dribbix
