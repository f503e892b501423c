#pragma once
// The HUD's objective counters (kills, cars, cash): shows only the rows of the counters the
// level uses (GameManager's counts*), stacks them from the top of the box without gaps and
// fits the box to them; a level that counts nothing hides the box.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ObjectiveCounters : public Component {
public:
    Object* kills = nullptr;
    Object* cars = nullptr;
    Object* cash = nullptr;
    float rowHeight = 40;  // canvas units per row
    float padding = 6;     // above the first row and below the last
    int shown = 0;         // rows shown (read by scripts and tests)

    static void describe(Type<ObjectiveCounters>& t);
    void Start() override;
};

}  // namespace zn
