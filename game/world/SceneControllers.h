#pragma once
// The level's two controllers as the set pieces find them: the components on the scene
// objects named "GameManager" and "UIController" of the running scene, or null when the
// scene has none (a set piece then skips what it would have told them).
namespace zn {

class Component;
class GameManager;
class UIController;
class Object;

namespace world {

GameManager* levelController(const Component& asker);
UIController* hudController(const Component& asker);
// The level's player: the level controller's `player`, else the object tagged "Player".
Object* levelPlayer(const Component& asker);
// Whether the player is in a melee swing: the `isAttacking` flag of its CharacterHealth
// where it carries one, else of its combat layer (PlayerScript).
bool playerSwinging(const Component& asker);

}  // namespace world
}  // namespace zn
