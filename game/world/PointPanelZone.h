#pragma once
// What both generations of trigger action zone share: the tags that set a zone off, and
// the briefing panel whose pages the player steps through with its "Next" button. The
// panel `PointUI` has the children "PointText" (the page shown) and "Next".
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace zn {

class UIController;

class PointPanelZone : public Component {
public:
    static void describe(Type<PointPanelZone>& t);

    Object* PointUI = nullptr;
    std::vector<std::string> PointText;  // the pages; page 0 shows when the panel opens
    int text_Index = 0;                  // only grows: a panel never pages back
    std::vector<std::string> activatorTags;

    void Awake() override;
    // Shows the next page; on the last one the "Next" button goes. Bound to "Next".
    void UpdatePointText();

    bool activates(const Collider& other) const;
    Object* panelChild(const char* name) const;

protected:
    virtual UIController* hud() const = 0;
    virtual void stopPage() {}
    virtual void showPage(const std::string& page) = 0;
};

}  // namespace zn
