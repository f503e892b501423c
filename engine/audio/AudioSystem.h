#pragma once
// The sound output's part in the frame and the application lifecycle: once everything has
// moved, the positional loops share their voices out; every sound holds while the app is in
// the background and goes on when it comes back.
#include "engine/core/System.h"

namespace zn {

class AudioSystem : public System {
public:
    const char* systemName() const override { return "Audio"; }
    void lateUpdate() override;
    void applicationPause(bool paused) override;
};

}  // namespace zn
