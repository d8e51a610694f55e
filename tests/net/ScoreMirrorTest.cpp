// The legacy two-player score mirror on an entity whose template carries TorvelState (no template of the
// game does, so this session's schema gives the character template that state).
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/multiplayer/PlayerBehaviour.h"
#include "tests/net/NetPhones.h"

#include <gtest/gtest.h>

using namespace nettest;

namespace {

SchemaDesc MirrorSchema() {
    SchemaDesc schema = game::NetworkSchema();
    for (TemplateDesc& t : schema.templates)
        if (t.id == int(game::EntityTemplates::Character)) t.stateTypeNumber = game::TorvelState::TYPE;
    return schema;
}

TEST(ScoreMirror, TheOwnersRoundScoreIsTheOtherPhonesEnemyScore) {
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefStore>());
    const SchemaDesc schema = MirrorSchema(); // the layers keep it
    NetPhones phones;
    Phone& host = phones.Add(schema);
    Phone& client = phones.Add(schema);
    ASSERT_TRUE(phones.Host(host));
    ASSERT_TRUE(phones.Join(client));
    auto& round = host.engine.CreateObject("Round").AddComponent<game::AdventureGamePlayController>();
    auto& shown = client.engine.CreateObject("EnemyScore").AddComponent<engine::Text>();

    // The mirror sits on the entity's object on both phones, as its template would put it there.
    NetworkEntity* mine =
        host.layer->Instantiate(int(game::EntityTemplates::Character), {}, glm::quat(1, 0, 0, 0));
    auto& ownMirror = mine->gameObject()->AddComponent<game::PlayerBehaviour>();
    ownMirror.OnAttached(*mine);
    ASSERT_TRUE(phones.RunUntil([&] { return client.Entity(mine->networkId()); }));
    NetworkEntity* theirs = client.Entity(mine->networkId());
    auto& enemy = theirs->gameObject()->AddComponent<game::PlayerBehaviour>();
    enemy.OnAttached(*theirs);
    EXPECT_EQ(ownMirror.scoreController, &round);
    EXPECT_EQ(enemy.enemyScoreText, &shown);

    for (int32_t score : {42, 1250, 0}) {
        round.score = score;
        ASSERT_TRUE(phones.RunUntil([&] {
            return enemy.enemyScore == score && shown.text == std::to_string(score);
        })) << score;
    }
    EXPECT_EQ(ownMirror.enemyScore, 0); // the owner only publishes
    engine::PlayerPrefs::SetStore(nullptr);
}

} // namespace
