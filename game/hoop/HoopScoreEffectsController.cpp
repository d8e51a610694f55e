/*
 * Plays a basket's effects through one audio source and a set of particle systems. The caller
 * picks the path: the overload without an argument adds a random sound, the one with a player id
 * tints the particles first, and the combo path looks up its pair of fields by ball kind.
 */
#include "game/hoop/HoopScoreEffectsController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <array>
#include <string>

namespace game {

void HoopScoreEffectsController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void HoopScoreEffectsController::PlayHoopStandartScoreEffects() {
    if (!scoreSounds.empty() && audioSource) {
        // The pick is used directly as an index, so the upper bound has to be exclusive; the check
        // for an empty list keeps the range from being empty.
        const int pick = engine().random().Range(0, int(scoreSounds.size()));
        audioSource->PlayOneShot(scoreSounds[size_t(pick)]);
    }
    if (standart_particle) standart_particle->Play();
}

void HoopScoreEffectsController::PlayHoopStandartScoreEffects(NetworkId ownerid) {
    if (!standart_particle) return;
    ShotNetworking* networking = RunningShotNetworking(engine());
    if (auto color = networking ? networking->PlayerColor(ownerid) : std::nullopt)
        standart_particle->startColor = *color;
    else
        engine::Log::Warning("No colour for the player " + std::to_string(ownerid) + " of a basket");
    // Without a known colour the particles still play, in whatever colour startColor last had.
    standart_particle->Play();
}

void HoopScoreEffectsController::PlayHoopComboScoreEffects(BallType balltype) {
    const ComboEffect effect = ComboEffectOf(balltype);
    // A null pointer means the kind is not in the table; a field that is merely left empty is
    // handled below.
    if (!effect.particle) {
        engine::Log::Warning("No combo effect for ball kind " + std::to_string(int(balltype)));
        return;
    }
    if (auto* particles = effect.particle->get()) particles->Play();
    if (*effect.audio && audioSource) audioSource->PlayOneShot(*effect.audio);
}

HoopScoreEffectsController::ComboEffect HoopScoreEffectsController::ComboEffectOf(BallType balltype) {
    using C = HoopScoreEffectsController;
    // Pointers to members name the fields without an object, so one static table serves all
    // controllers.
    struct Fields {
        engine::Ref<engine::ParticleSystem> C::*particle;
        engine::ClipRef C::*audio;
    };
    // By BallType value.
    static constexpr std::array<Fields, 6> FIELDS{{{&C::classic_Particle, &C::classic_Audio},
                                                   {&C::creamy_Particle, &C::creamy_Audio},
                                                   {&C::icy_Particle, &C::icy_Audio},
                                                   {&C::poison_Particle, &C::poison_Audio},
                                                   {&C::mighty_Particle, &C::mighty_Audio},
                                                   {&C::fury_Particle, &C::fury_Audio}}};
    // A negative value would turn into a huge one here, so a single comparison rejects both ends.
    const auto kind = size_t(balltype);
    if (kind >= FIELDS.size()) return {};
    return {&(this->*FIELDS[kind].particle), &(this->*FIELDS[kind].audio)};
}

} // namespace game
