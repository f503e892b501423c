/*
 * Each frame it turns first and then steps along the new facing, both scaled by frame time: half a
 * second at full axis gives 30 degrees or 5 units.
 */
#include "game/player/Player.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace zn {

void Player::describe(Type<Player>& t) {
    t.field("movementSpeed", &Player::movementSpeed).field("turningSpeed", &Player::turningSpeed);
}
ZN_COMPONENT(Player)

void Player::Update() {
    float dt = time().deltaTime;
    transform().rotate({0, input().getAxis("Horizontal") * turningSpeed * dt, 0});
    transform().translate(transform().forward() * (input().getAxis("Vertical") * movementSpeed * dt));
}

}  // namespace zn
