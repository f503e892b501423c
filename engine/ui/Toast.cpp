/*
 * Keeps one message and the time it ends. Expired text is not erased; its remaining time just
 * reaches zero, which currentToast reports as an empty string.
 */
#include "engine/ui/Toast.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace zn {

namespace {
struct ToastState {
    std::string text;
    double until = 0;
    const void* clock = nullptr;  // the engine whose time `until` is in
} gToast;

const void* clockOwner() { return Engine::exists() ? &Engine::current() : nullptr; }

// The engine's clock and the steady clock count from unrelated starts, so their times must not be
// mixed.
double realNow() {
    if (Engine::exists()) return Engine::current().time().unscaledTime;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Toast::describe(Type<Toast>& t) { t.field("duration", &Toast::duration).op("Show", &Toast::Show); }
ZN_COMPONENT(Toast)

void showToast(const std::string& text, float seconds) {
    gToast.text = text;
    gToast.until = realNow() + (seconds > 0 ? seconds : 2.0);
    gToast.clock = clockOwner();
}

float toastRemaining() {
    // An end time taken from another clock means nothing here, so that toast counts as over.
    if (gToast.text.empty() || gToast.clock != clockOwner()) return 0;
    const double left = gToast.until - realNow();
    return left > 0 ? float(left) : 0;
}

std::string currentToast() { return toastRemaining() > 0 ? gToast.text : std::string(); }

}  // namespace zn
