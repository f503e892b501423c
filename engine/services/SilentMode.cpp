/*
 * Polls the platform for silent mode, combines the answer with an optional override, and passes
 * the result to one callback when it changes. beginFrame() refreshes the platform's half and
 * setOverride() the other; both end in tell(), which compares on() with the value last sent. The
 * free functions reach the system through the running engine.
 */
#include "engine/services/SilentMode.h"

#include <SDL.h>
#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zn::device {

namespace {
constexpr double kPollSeconds = 1.0;  // a ringer switch is heard within a second
}

SilentMode::SilentMode(std::function<void(bool)> onChange) : onChange_(std::move(onChange)) {}

// The platform is polled even while an override is set, so lifting the override falls back to a
// recent answer. nextPoll_ starts at 0, so the first frame polls at once; a poll at 12.3 s sets
// the next for 13.3 s.
void SilentMode::beginFrame() {
    const double now = Engine::exists() ? Engine::current().time().unscaledTime : 0.0;
    if (now >= nextPoll_) {
        nextPoll_ = now + kPollSeconds;
        platform_ = platformSilentMode();
    }
    tell();
}

void SilentMode::setOverride(std::optional<bool> silent) {
    override_ = silent;
    logInfo("silent mode ", silent ? (*silent ? "forced on" : "forced off") : "follows the platform");
    tell();
}

void SilentMode::tell() {
    const bool silent = on();
    // told_ lets the first answer through even when it is false, which is also lastTold_'s initial
    // value.
    if (told_ && silent == lastTold_) return;
    told_ = true;
    lastTold_ = silent;
    if (onChange_) onChange_(silent);
}

bool silentMode() {
    if (!Engine::exists()) return false;
    auto* s = Engine::current().system<SilentMode>();
    return s && s->on();
}

void setSilentModeOverride(std::optional<bool> silent) {
    if (!Engine::exists()) return;
    if (auto* s = Engine::current().system<SilentMode>()) s->setOverride(silent);
}

#ifdef __ANDROID__
// AudioManager.getRingerMode(): RINGER_MODE_SILENT 0, RINGER_MODE_VIBRATE 1, RINGER_MODE_NORMAL 2.
bool platformSilentMode() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) return false;
    bool silent = false;
    jclass contextClass = env->GetObjectClass(activity);
    jmethodID getService = env->GetMethodID(contextClass, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    jstring name = env->NewStringUTF("audio");
    jobject manager = getService ? env->CallObjectMethod(activity, getService, name) : nullptr;
    if (manager && !env->ExceptionCheck()) {
        jclass managerClass = env->GetObjectClass(manager);
        jmethodID getRingerMode = env->GetMethodID(managerClass, "getRingerMode", "()I");
        if (getRingerMode) silent = env->CallIntMethod(manager, getRingerMode) < 2;
        env->DeleteLocalRef(managerClass);
        env->DeleteLocalRef(manager);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();  // no answer: the sound stays on
    // Local references last until native code returns to Java, so with a call every second they
    // would pile up if kept.
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(contextClass);
    env->DeleteLocalRef(activity);
    return silent;
}
#else
bool platformSilentMode() { return false; }
#endif

}  // namespace zn::device
