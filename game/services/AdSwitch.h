#pragma once

namespace game {

/// The values of AdSwitch: which ad network serves rewarded videos.
enum class AdSwitches : int {
    FirstNetwork = 0,
    SecondNetwork = 1,
};

/// Per phone (PhoneContext): which ad network serves rewarded videos (an AdSwitches value; any other
/// value: none).
/// 0 at program start; the remote settings overwrite it.
inline int AdSwitch = 0;

} // namespace game
