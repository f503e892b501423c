#pragma once
// The player's combat layer over the character controller: the weapon-mode button, the
// melee combo, the knock-out and counter knock-outs on the special zone's target, the
// taunt, gun fire with the crosshair pulse and the recoil shake, the zoom, and the
// level's destination zone. Every attack starts only from the free-locomotion states
// and switches the movement stick off until its (delayed, never cancelled) end.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/GameManager.h"

namespace zn {

class ThirdPersonController;
class PlayerWeaponScript;
class SpecialAttackZoneScript;
class AudioSource;

class PlayerScript : public Component {
public:
    static void describe(Type<PlayerScript>& t);

    GameManager* gameManager = nullptr;
    ThirdPersonController* vtdc = nullptr;
    PlayerWeaponScript* player_weapon = nullptr;
    SpecialAttackZoneScript* saz = nullptr;
    WeaponState weaponState = WeaponState::None;
    bool value = false;  // zoom on
    bool isFiring = false;
    bool meleeHitting = false;
    bool isAttacking = false;
    bool playingTaunt = false;
    Object* crosshair = nullptr;
    Object* crosshairgreen = nullptr;
    Object* Attack_Button = nullptr;
    Object* MeleeButton1 = nullptr;
    Object* FireButton = nullptr;
    Object* GunMesh = nullptr;
    Object* MeleeWeaponMesh = nullptr;
    std::vector<Object*> enemiesInSight;
    std::vector<AudioClip> tauntAudios;
    std::vector<AudioClip> meleeAttackAudios;
    AudioClip swingSound = AudioClip::named("whoosh2");  // the hammer cutting the air, every swing
    AudioSource* audioSource = nullptr;  // the player's own, found at scene load

    // Weapon mode and zoom.
    void SelectNextWeapon();
    void onZoom();
    // Gun.
    void Firing();
    void StopFiring();
    void WeaponFire();
    void waitforCrossTweening();
    void waitforCrossend();
    // Melee combo.
    void SpecialMeleeAttack();
    void Melee1Start() { meleeStart(1); }
    void Melee2Start() { meleeStart(2); }
    void Melee3Start() { meleeStart(3); }
    void Melee1End() { meleeEnd(1); }
    void Melee2End() { meleeEnd(2); }
    void Melee3End() { meleeEnd(3); }
    void SetMeleeHittingTrue() { meleeHitting = true; }
    void SetMeleeHittingFalse() { meleeHitting = false; }
    // Special attacks.
    void SpecialAttack();
    void KnockOutAttackStart();
    void CounterKnockOutAttack() { CounterKnockOutAttack1Start(); }
    void CounterKnockOutAttack1Start();
    void CounterKnockOutAttack2Start();
    void KnockOutAttackEnd();
    void CounterKnockOutAttack1End();
    void CounterKnockOutAttack2End();
    // Taunt.
    void TauntStart();
    void TauntEnd();

    // The gun that fires: the one held in the inventory, else `player_weapon`.
    PlayerWeaponScript* heldGun() const;
    bool alive() const;
    // The free-locomotion test every attack starts with.
    bool locomotionTest() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    enum class Special { KnockOut, Counter1, Counter2 };
    void meleeStart(int n);
    void meleeEnd(int n);
    void specialStart(Special kind);
    void specialEnd(Special kind);
    void playOnce(const std::vector<AudioClip>& clips);
    Component* playerCamera() const;  // the Camera on the level controller's player_Cam
    void setFieldOfView(float fov);
};

// Turns `who` about its vertical axis to face `target` (the character stays upright).
void faceTowards(Object& who, const Object& target);

}  // namespace zn
