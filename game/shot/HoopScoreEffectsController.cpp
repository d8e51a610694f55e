/*
 * Plays the sound and particles of a scored basket: a plain basket gets a random clip and the
 * standard burst, the overload with an owner gets the same burst tinted for that player but no
 * sound, and a combo basket gets the pair that belongs to its ball type. Missing particles, clips
 * or audio source are skipped, so a partly wired hoop still plays the rest.
 */
#include "game/shot/HoopScoreEffectsController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace game {

void HoopScoreEffectsController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void HoopScoreEffectsController::PlayHoopStandartScoreEffects() {
    // An empty list has no valid index to draw, so it must be ruled out before the pick.
    if (!scoreSounds.empty() && audioSource) {
        const int pick = engine().random().Range(0, int(scoreSounds.size()));
        audioSource->PlayOneShot(scoreSounds[size_t(pick)]);
    }
    if (standart_particle) standart_particle->Play();
}

void HoopScoreEffectsController::PlayHoopStandartScoreEffects(NetworkId ownerid) {
    if (!standart_particle) return;
    ShotNetworking* networking = RunningShotNetworking(engine());
    // With no running session or no known colour the burst still plays, in whatever colour it last
    // had.
    if (auto color = networking ? networking->PlayerColor(ownerid) : std::nullopt)
        standart_particle->startColor = *color;
    else
        engine::Log::Warning("No colour for the player " + std::to_string(ownerid) + " of a basket");
    standart_particle->Play();
}

void HoopScoreEffectsController::PlayHoopComboScoreEffects(BallType balltype) {
    engine::ParticleSystem* particles = nullptr;
    engine::ClipRef sound;
    switch (balltype) {
    case BallType::Classic:
        particles = classic_Particle.get(), sound = classic_Audio;
        break;
    case BallType::Creamy:
        particles = creamy_Particle.get(), sound = creamy_Audio;
        break;
    case BallType::Ice:
        particles = icy_Particle.get(), sound = icy_Audio;
        break;
    case BallType::Toxic:
        particles = poison_Particle.get(), sound = poison_Audio;
        break;
    case BallType::Mighty:
        particles = mighty_Particle.get(), sound = mighty_Audio;
        break;
    case BallType::Fury:
        particles = fury_Particle.get(), sound = fury_Audio;
        break;
    }
    // Checked separately, so a type with only one of the two still plays that one.
    if (particles) particles->Play();
    if (sound && audioSource) audioSource->PlayOneShot(sound);
}

} // namespace game
