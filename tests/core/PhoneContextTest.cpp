// Switching phones: a scope makes one phone's values live and puts back whatever was live before, also
// when scopes of several phones nest.
#include "game/core/PhoneContext.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneSizes.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using game::GameStateTracker;
using game::PhoneContext;
namespace SceneSizes = game::SceneSizes;

TEST(PhoneContext, ScopesPutBackWhatWasLive) {
    PhoneContext a, b;
    auto storeA = std::make_shared<engine::MemoryPrefStore>();
    {
        PhoneContext::Scope inA(a);
        EXPECT_EQ(GameStateTracker::sceneSize, SceneSizes::Outdoor) << "a new phone starts afresh";
        GameStateTracker::sceneSize = SceneSizes::Table;
        engine::PlayerPrefs::SetStore(storeA);
    }
    EXPECT_EQ(PhoneContext::Active(), nullptr);
    EXPECT_EQ(GameStateTracker::sceneSize, SceneSizes::Outdoor);
    EXPECT_EQ(engine::PlayerPrefs::store(), nullptr);

    // a, then b inside it, then a again inside b, then back out: each level sees its own phone.
    PhoneContext::Scope outer(a);
    EXPECT_EQ(PhoneContext::Active(), &a);
    EXPECT_EQ(engine::PlayerPrefs::store(), storeA);
    {
        PhoneContext::Scope middle(b);
        GameStateTracker::sceneSize = SceneSizes::Floor;
        EXPECT_EQ(engine::PlayerPrefs::store(), nullptr);
        {
            PhoneContext::Scope inner(a);
            EXPECT_EQ(PhoneContext::Active(), &a);
            EXPECT_EQ(GameStateTracker::sceneSize, SceneSizes::Table);
            PhoneContext::Scope again(a); // already live: changes nothing
            EXPECT_EQ(GameStateTracker::sceneSize, SceneSizes::Table);
        }
        EXPECT_EQ(PhoneContext::Active(), &b);
        EXPECT_EQ(GameStateTracker::sceneSize, SceneSizes::Floor);
    }
    EXPECT_EQ(PhoneContext::Active(), &a);
    EXPECT_EQ(GameStateTracker::sceneSize, SceneSizes::Table);
    EXPECT_EQ(engine::PlayerPrefs::store(), storeA);
}

} // namespace
