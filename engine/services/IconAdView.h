#pragma once
// The ad network's icon ad: a small tile placed over a placeholder element of the UI.
// When enabled it shows its icon and hands itself to the scene's icon watcher (the game's
// IconAdRaycast), which hides the icon while other UI covers the placeholder; when
// disabled it hides the icon and tells the watcher to stop.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace zn {

template <class T> class Type;
class Object;

namespace ads {

class IconAdView;

// Implemented by the game's component that watches icon ads.
class IconAdWatcher {
public:
    virtual ~IconAdWatcher() = default;
    virtual void SetTarget(IconAdView* icon, Transform* placeholder) = 0;
    virtual void RemoveTarget() = 0;
};

class IconAdView : public Component {
public:
    Object* placeholder = nullptr;  // the UI element the tile sits on; this object when unset
    Object* watcher = nullptr;      // object with the IconAdWatcher; the scene's first when unset

    static void describe(Type<IconAdView>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    bool shown() const { return shown_; }
    std::string iconName() const;
    // The element the tile sits on now: the placeholder (this object when unset), or null
    // once the placeholder has been destroyed.
    Object* spot() const;
    // The network's word on whether the tile is up.
    void shownByNetwork(bool on) { shown_ = on; }

private:
    IconAdWatcher* findWatcher() const;
    bool shown_ = false;
    uint64_t placeholderId_ = 0;  // taken when enabled, to notice a destroyed placeholder
};

}  // namespace ads
}  // namespace zn
