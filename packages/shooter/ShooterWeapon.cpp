/*
 * Fires a hitscan shot: Fire() checks the interval, plays the sound, casts a ray and passes what
 * it struck to registerHit.
 */
#include "packages/shooter/ShooterWeapon.h"

#include "engine/core/Engine.h"
#include "packages/shooter/HitRegistration.h"
#include "packages/shooter/Peer.h"
#include "packages/shooter/Sight.h"

namespace zn {

void ShooterWeapon::describe(Type<ShooterWeapon>& t) {
    t.field("damage", &ShooterWeapon::damage)
        .field("range", &ShooterWeapon::range)
        .field("fireInterval", &ShooterWeapon::fireInterval)
        .field("fireSound", &ShooterWeapon::fireSound)
        .field("shotsFired", &ShooterWeapon::shotsFired)
        .op("Fire", &ShooterWeapon::Fire);
}
ZN_COMPONENT(ShooterWeapon)

bool ShooterWeapon::ready() const { return time().time - lastShot_ >= double(fireInterval) - 1e-6; }

bool ShooterWeapon::Fire() {
    // ready() allows a microsecond of slack, so rounding does not refuse a shot exactly one
    // interval after the last.
    if (!ready()) return false;
    // Stamped before the ray is cast, so a miss uses up the interval too.
    lastShot_ = time().time;
    ++shotsFired;
    peer::call(peer::find(object(), "AudioSource"), "PlayOneShot", {fireSound});
    sight::Hit hit;
    if (sight::raycast(transform().position(), transform().forward(), range, hit) && hit.object) {
        ShotHit shot;
        shot.object = hit.object;
        shot.point = hit.point;
        shot.damage = damage;
        // For a gun carried in a hierarchy the attacker is the topmost object, not the gun.
        shot.attacker = object().parent() ? &object().transform().root().object() : &object();
        registerHit(shot);
    }
    return true;
}

}  // namespace zn
