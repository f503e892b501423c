#pragma once
// Keeps its object turned towards one target every frame.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ArrowFollow : public Component {
public:
    Object* target = nullptr;  // optional
    bool X_follow = false, y_follow = false, z_follow = false;  // no role

    static void describe(Type<ArrowFollow>& t);
    void Update() override;
};

}  // namespace zn
