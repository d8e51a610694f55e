#pragma once
// The effects a basket plays on the hoop: the standard particles with a random score sound (tinted with
// the thrower's colour in multiplayer), or a combo ball's own particles and sound.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Visuals.h"
#include "game/core/BallType.h"
#include "game/shot/ShotNetworking.h"

#include <vector>

namespace game {

class HoopScoreEffectsController : public engine::Component {
public:
    /// The fields of one kind's combo effect; both null for a value that is no BallType.
    struct ComboEffect {
        engine::Ref<engine::ParticleSystem>* particle = nullptr;
        engine::ClipRef* audio = nullptr;
    };

    engine::Ref<engine::ParticleSystem> classic_Particle, creamy_Particle, icy_Particle, poison_Particle,
        mighty_Particle, fury_Particle;
    engine::ClipRef classic_Audio, creamy_Audio, icy_Audio, poison_Audio, mighty_Audio, fury_Audio;
    /// The standard basket particles.
    engine::Ref<engine::ParticleSystem> standart_particle;
    /// One of these plays, chosen at random, with a standard basket in single player.
    std::vector<engine::ClipRef> scoreSounds;
    /// The source on the same object; taken when created unless the template set one.
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    /// Single player: a random score sound and the standard particles.
    void PlayHoopStandartScoreEffects();
    /// Multiplayer: the standard particles in the colour of the player with id ownerid; no sound.
    void PlayHoopStandartScoreEffects(NetworkId ownerid);
    /// The combo particles and sound of that kind of ball.
    void PlayHoopComboScoreEffects(BallType balltype);
    /// Classic → classic_Particle and classic_Audio, Creamy → creamy, Ice → icy, Toxic → poison,
    /// Mighty → mighty, Fury → fury.
    ComboEffect ComboEffectOf(BallType balltype);
};

} // namespace game
