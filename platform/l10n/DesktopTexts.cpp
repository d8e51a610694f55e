/*
 * Holds the player-facing texts in English and German as two compile-time tables of key and text,
 * and hands each out as a read-only span, leaving the lookup by key and the choice of language to
 * the caller.
 */
#include "platform/l10n/DesktopTexts.h"

#include <array>

namespace platform {
namespace {

// The array's element type and length are deduced from the entries, so a new line needs no count
// changed, but each entry must name LocalizedText: bare braces would give the compiler nothing to
// deduce from. Neighbouring string literals are joined without a separator, so the space before a
// closing quote matters: in hint5, "less " and "prone" would otherwise run together. The labels
// score and time_remaining end in a colon and a space that belong to the text. server_update_game
// is for a host whose game is older, you_update_game for a player who has to update.
constexpr std::array ENGLISH = {
    // Playing hints of the Adventure fail panel.
    LocalizedText{"hint1", "Use the dot indicator at the center of the screen to aim precisely at the hoop."},
    LocalizedText{"hint2",
                  "Consider getting further from the hoop. The further you are, the more points you get."},
    LocalizedText{"hint3", "If you have trouble throwing the ball by swiping up, consider using the slider."},
    LocalizedText{"hint4", "Make use of bonuses. They spawn at random times around the hoop."},
    LocalizedText{"hint5",
                  "Watch out for the wind as it affects your ball's movement. More stable balls are less "
                  "prone to wind."},
    LocalizedText{"hint6", "Try to score serially to activate your ball's combo powers."},
    // Loading screen of hosting and joining a match.
    LocalizedText{"creating_match", "Creating match..."},
    LocalizedText{"joining_match", "Joining match..."},
    LocalizedText{"connection_attempt", "Connection attempt"},
    LocalizedText{"check_your_internet", "Please check your internet connection."},
    LocalizedText{"server_update_game",
                  "The host plays an older version of the game. Ask them to update it."},
    LocalizedText{"you_update_game", "Please update the game to join this match."},
    // Round panels.
    LocalizedText{"score", "Score: "},
    LocalizedText{"time_remaining", "Time Remaining: "},
    LocalizedText{"level_complete", "Level Complete!"},
    LocalizedText{"new_level_unlocked", "New level unlocked!"},
    LocalizedText{"next_level", "Next Level"},
    LocalizedText{"replay", "Replay"},
    LocalizedText{"menu", "Menu"},
    LocalizedText{"time_is_up", "Time is up!"},
    LocalizedText{"hint_title", "Hint"},
    LocalizedText{"extra_time_question", "Watch a video for 15 extra seconds?"},
    LocalizedText{"yes", "Yes"},
    LocalizedText{"no", "No"},
    LocalizedText{"ok", "OK"},
    LocalizedText{"adventure_intro", "Reach the target score before the time runs out. Walk into the bonuses "
                                     "around the hoop to pick them up."},
    LocalizedText{"free_style_intro",
                  "Shoot as long as you like. A ball that lands without scoring wipes your "
                  "score; beat your high score."},
    LocalizedText{"wind_info",
                  "This hoop has wind. It pushes your ball aside; more stable balls drift less."},
    LocalizedText{"high_score", "High Score"},
    LocalizedText{"new_high_score", "New High Score!"},
    LocalizedText{"reset_ar", "Reset AR"},
    // Rating prompt.
    LocalizedText{"rate_us_question", "Do you like Dribbix?"},
    LocalizedText{"rate_us_rate", "Rate Dribbix"},
    LocalizedText{"rate_us_feedback", "Not really"},
    LocalizedText{"rate_us_later", "Later"},
};

// Holds the same keys as ENGLISH in the same order, which makes the two easy to compare side by
// side. The compiler does not check that they match, so a key added, renamed or removed in one
// table has to be changed in the other by hand. The same goes for facts written into the wording:
// the 15 seconds of extra_time_question stand in both texts and are not filled in from a variable.
// Umlauts take two bytes each in UTF-8, so Menü has four letters but five bytes, which matters to
// code that measures or cuts these texts by byte.
constexpr std::array GERMAN = {
    LocalizedText{"hint1", "Nutze den Punkt in der Bildschirmmitte, um genau auf den Korb zu zielen."},
    LocalizedText{"hint2",
                  "Geh weiter vom Korb weg. Je weiter du entfernt bist, desto mehr Punkte bekommst du."},
    LocalizedText{"hint3",
                  "Wenn dir das Werfen durch Wischen nach oben schwerfällt, nimm den Schieberegler."},
    LocalizedText{"hint4", "Nutze die Boni. Sie erscheinen zu zufälligen Zeiten rund um den Korb."},
    LocalizedText{"hint5",
                  "Achte auf den Wind, er lenkt deinen Ball ab. Stabilere Bälle treiben weniger ab."},
    LocalizedText{"hint6", "Triff mehrmals hintereinander, um die Combo-Kräfte deines Balls zu wecken."},
    LocalizedText{"creating_match", "Spiel wird erstellt..."},
    LocalizedText{"joining_match", "Trete dem Spiel bei..."},
    LocalizedText{"connection_attempt", "Verbindungsversuch"},
    LocalizedText{"check_your_internet", "Bitte überprüfe deine Internetverbindung."},
    LocalizedText{"server_update_game", "Der Gastgeber spielt eine ältere Version. Bitte ihn, das Spiel zu "
                                        "aktualisieren."},
    LocalizedText{"you_update_game", "Bitte aktualisiere das Spiel, um diesem Spiel beizutreten."},
    LocalizedText{"score", "Punkte: "},
    LocalizedText{"time_remaining", "Verbleibende Zeit: "},
    LocalizedText{"level_complete", "Level geschafft!"},
    LocalizedText{"new_level_unlocked", "Neues Level freigeschaltet!"},
    LocalizedText{"next_level", "Nächstes Level"},
    LocalizedText{"replay", "Nochmal"},
    LocalizedText{"menu", "Menü"},
    LocalizedText{"time_is_up", "Die Zeit ist um!"},
    LocalizedText{"hint_title", "Tipp"},
    LocalizedText{"extra_time_question", "Ein Video ansehen und 15 Sekunden mehr Zeit bekommen?"},
    LocalizedText{"yes", "Ja"},
    LocalizedText{"no", "Nein"},
    LocalizedText{"ok", "OK"},
    LocalizedText{"adventure_intro", "Erreiche die Zielpunktzahl, bevor die Zeit abläuft. Lauf in die Boni "
                                     "rund um den Korb, um sie einzusammeln."},
    LocalizedText{"free_style_intro",
                  "Wirf, so lange du willst. Ein Ball, der ohne Treffer landet, setzt deine "
                  "Punkte zurück; schlag deinen Rekord."},
    LocalizedText{"wind_info", "An diesem Korb weht Wind. Er lenkt deinen Ball ab; stabilere Bälle treiben "
                               "weniger ab."},
    LocalizedText{"high_score", "Rekord"},
    LocalizedText{"new_high_score", "Neuer Rekord!"},
    LocalizedText{"reset_ar", "AR zurücksetzen"},
    LocalizedText{"rate_us_question", "Gefällt dir Dribbix?"},
    LocalizedText{"rate_us_rate", "Dribbix bewerten"},
    LocalizedText{"rate_us_feedback", "Nicht wirklich"},
    LocalizedText{"rate_us_later", "Später"},
};

} // namespace

// The span copies nothing: it points into the constant array, which exists for the whole run of
// the program, so callers may keep it and read it from several threads. Its length comes from the
// array, so it follows the table when entries are added.
std::span<const LocalizedText> EnglishTexts() {
    return ENGLISH;
}
std::span<const LocalizedText> GermanTexts() {
    return GERMAN;
}

} // namespace platform
