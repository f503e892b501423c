#pragma once
// The built-in humanoid motions, made in code at first use and found by name:
// "idle", "walk", "run", "crouch_idle", "crouch_walk", "jump", punches, melee swings,
// knock-outs (both sides), "taunt", "get_hit", "death", "aim", "fire", panic poses,
// "sit", "lean", "cheer", "laugh", "smoke", "stab", "fall" and a few more.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Motion.h"

namespace zn {

// nullptr when there is no motion of that name.
const Motion* findMotion(std::string_view name);
std::vector<std::string> motionNames();

}  // namespace zn
