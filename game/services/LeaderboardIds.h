#pragma once
// The ids of the game's two leaderboards on each phone platform (the Free Style high score and the
// total XP). They are the ids the platforms' consoles gave the boards; change them here only.
namespace game {

struct LeaderboardIds {
    static constexpr const char* leaderboard_highscore_android = "dribbix_free_style_high_score";
    static constexpr const char* leaderboard_xp_android = "dribbix_total_xp";
    static constexpr const char* leaderboard_highscore_ios = "dribbix.leaderboard.highscore";
    static constexpr const char* leaderboard_xp_ios = "dribbix.leaderboard.xp";
};

} // namespace game
