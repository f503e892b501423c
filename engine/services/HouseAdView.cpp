#include "engine/services/HouseAdView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/IconAdView.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace zn::ads {

void HouseAdView::describe(Type<HouseAdView>& t) {
    t.field("showing", &HouseAdView::showing)
        .field("placement", &HouseAdView::placement)
        .field("closeVisible", &HouseAdView::closeVisible)
        .field("secondsLeft", &HouseAdView::secondsLeft)
        .field("bannersVisible", &HouseAdView::bannersVisible)
        .field("bannerSpot", &HouseAdView::bannerSpot)
        .field("iconsVisible", &HouseAdView::iconsVisible)
        .op("Close", &HouseAdView::Close);
}
ZN_COMPONENT(HouseAdView)

namespace {
LocalAdNetwork* localNetwork() {
    return Engine::exists() ? Engine::current().system<LocalAdNetwork>() : nullptr;
}

// Ads draw over every game canvas and over the repaint hook (the minimap).
constexpr int kAdSortingOrder = Canvas::kOverlaySortingOrder;
constexpr int kUiLayer = 5;  // "UI"

Object* element(Object* parent, const char* name) {
    Object* o = parent->scene()->createObject(name, &parent->transform());
    o->layer = kUiLayer;
    o->addComponent<RectTransform>();
    return o;
}

RectTransform& rect(Object* o) { return *o->getComponent<RectTransform>(); }

// A coloured rectangle; `blocksTouches` makes it a raycast target.
Object* panel(Object* parent, const char* name, Color color, bool blocksTouches, const char* sprite = "") {
    Object* o = element(parent, name);
    auto* img = o->addComponent<UiImage>();
    img->color = color;
    img->sprite = sprite;
    img->raycastTarget = blocksTouches;
    return o;
}

// A label filling its parent; labels never take touches, so a press on one goes to the
// button or backdrop under it.
Object* label(Object* parent, const char* name, const std::string& text, int size, Color color) {
    Object* o = element(parent, name);
    rect(o).stretchToParent();
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->bold = true;
    t->raycastTarget = false;
    return o;
}

void place(Object* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
    RectTransform& r = rect(o);
    r.pivot = pivot;
    r.setAnchors(anchorMin, anchorMax);
    r.setSizeDelta(size);
    r.setAnchoredPosition(position);
}

void setActive(Object* o, bool on) {
    if (o->activeSelf() != on) o->SetActive(on);
}

void setText(Object* o, const std::string& text) { o->getComponent<Text>()->text = text; }

const Color kDark{0.1f, 0.1f, 0.1f, 1};
const Color kWhite{1, 1, 1, 1};
}  // namespace

HouseAdView* HouseAdView::ensure() {
    if (!Engine::exists()) return nullptr;
    Scene& kept = Engine::current().scenes().persistent();
    if (Object* o = kept.find("HouseAds", true))
        if (auto* v = o->getComponent<HouseAdView>()) return v;
    Object* o = kept.createObject("HouseAds");
    o->layer = kUiLayer;
    o->addComponent<Canvas>()->sortingOrder = kAdSortingOrder;
    auto* view = o->addComponent<HouseAdView>();
    view->build();
    return view;
}

void HouseAdView::build() {
    Object* root = &object();
    // Banner and icon tiles go under the full-screen ad, which covers them as it covers the game.
    under_ = element(root, "HouseAdStrips");
    rect(under_).stretchToParent();
    // The banner strip, placed where it covers none of the game's controls (placeBanner).
    // It is not a raycast target either: the game's look pad under it keeps working.
    banner_ = panel(under_, "HouseAdBanner", {0.98f, 0.8f, 0.15f, 1}, false);
    place(banner_, {0, 0}, {1, 0}, {0.5f, 0}, {0, 56}, {0, 0});
    label(banner_, "HouseAdBannerText", "ZANTER  -  house ad banner", 26, kDark);
    banner_->SetActive(false);

    // The full-screen house ad or rewarded countdown. Its backdrop is a raycast target, so
    // while it shows no touch reaches the game's own buttons under it.
    full_ = panel(root, "HouseAdFull", {0.06f, 0.07f, 0.13f, 1}, true);
    rect(full_).stretchToParent();
    Object* card = panel(full_, "HouseAdCard", {0.93f, 0.45f, 0.1f, 1}, false, "rounded");
    place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 340}, {0, 30});
    title_ = label(card, "HouseAdTitle", "", 72, kWhite);
    place(title_, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    subtitle_ = label(card, "HouseAdSubtitle", "", 28, kDark);
    place(subtitle_, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Object* badge = label(full_, "HouseAdBadge", "Advertisement", 20, {0.7f, 0.7f, 0.75f, 1});
    place(badge, {0, 1}, {0, 1}, {0, 1}, {220, 40}, {16, -16});

    countdown_ = label(full_, "HouseAdCountdown", "", 28, kWhite);
    place(countdown_, {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 90});
    Object* track = panel(full_, "HouseAdProgressTrack", {0.25f, 0.25f, 0.3f, 1}, false);
    place(track, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {760, 14}, {0, 60});
    progress_ = panel(track, "HouseAdProgress", {0.3f, 0.85f, 0.4f, 1}, false);
    rect(progress_).stretchToParent();

    close_ = panel(full_, "HouseAdClose", {0.88f, 0.88f, 0.9f, 1}, true, "circle");
    place(close_, {1, 1}, {1, 1}, {1, 1}, {72, 72}, {-20, -20});
    label(close_, "HouseAdCloseLabel", "X", 36, kDark);
    close_->addComponent<Button>()->addListener([this] { Close(); });
    full_->SetActive(false);
}

void HouseAdView::placeIcons(const LocalAdNetwork& net) {
    std::vector<IconAdView*> icons = net.visibleIcons();
    while (iconTiles_.size() < icons.size()) {
        // Not a raycast target either: the icon watcher must still see the placeholder under it.
        Object* tile = panel(under_, "HouseAdIcon", {0.2f, 0.7f, 0.3f, 1}, false, "rounded");
        place(tile, {0, 0}, {0, 0}, {0.5f, 0.5f}, {72, 72}, {0, 0});
        label(tile, "HouseAdIconText", "AD", 24, kWhite);
        iconTiles_.push_back(tile);
    }
    auto* canvas = object().getComponent<Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    for (size_t i = 0; i < iconTiles_.size(); ++i) {
        Object* spot = i < icons.size() ? icons[i]->spot() : nullptr;
        setActive(iconTiles_[i], spot != nullptr);
        if (!spot) continue;
        // On a canvas an element's world position is its pivot in render pixels.
        Vec2 pixel = Vec2(spot->transform().position());
        if (auto* r = spot->getComponent<RectTransform>()) pixel = r->pixelCenter();
        rect(iconTiles_[i]).setAnchoredPosition(pixel / scale);
    }
}

namespace {
const Vec2 kBannerSize{468, 56};  // canvas units

// A banner spot: the strip centred across the screen at the bottom (anchor 0) or top
// (anchor 1) edge, moved up or down by `offsetY` canvas units.
struct BannerSpot {
    float anchorY, offsetY;
};
const BannerSpot kBannerSpots[] = {{0, 0}, {1, 0}, {1, -50}, {1, -100}};

bool overlaps(const ui::Rect& a, const ui::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
}  // namespace

void HouseAdView::placeBanner() {
    // The game's elements as laid out for the last frame. A banner covers none of them:
    // no control a finger needs and no read-out (the health bar, the counters). Elements
    // as big as a quarter of the screen (the look pad, dims, covers) may lie under it.
    const ui::UiTree& tree = ui::uiTree();
    const Vec2 screen = ui::renderSize();
    std::vector<ui::Rect> shown;
    for (size_t i = 0; i < tree.overlayFrom && i < tree.items.size(); ++i) {
        const ui::Rect r = ui::pixelBounds(tree.nodes[size_t(tree.items[i].node)]);
        const Vec2 s = r.size();
        if (s.x * s.y < 0.25f * screen.x * screen.y) shown.push_back(r);
    }
    auto* canvas = object().getComponent<Canvas>();
    const float k = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const Vec2 size = kBannerSize * k;
    int chosen = 0;  // when every spot covers something, the bottom edge
    for (int i = 0; i < int(std::size(kBannerSpots)); ++i) {
        const BannerSpot& s = kBannerSpots[i];
        const float y0 = s.anchorY == 0 ? s.offsetY * k : screen.y + s.offsetY * k - size.y;
        const ui::Rect spot{{(screen.x - size.x) * 0.5f, y0}, {(screen.x + size.x) * 0.5f, y0 + size.y}};
        bool free = true;
        for (const ui::Rect& r : shown) free = free && !overlaps(spot, r);
        if (free) {
            chosen = i;
            break;
        }
    }
    bannerSpot = chosen;
    const BannerSpot& s = kBannerSpots[chosen];
    place(banner_, {0.5f, s.anchorY}, {0.5f, s.anchorY}, {0.5f, s.anchorY}, kBannerSize, {0, s.offsetY});
}

void HouseAdView::mirror(const LocalAdNetwork& net) {
    switch (net.fullScreen()) {
        case LocalAdNetwork::FullScreen::None: showing.clear(); break;
        case LocalAdNetwork::FullScreen::Interstitial: showing = "interstitial"; break;
        case LocalAdNetwork::FullScreen::Rewarded: showing = "rewarded"; break;
    }
    placement = net.fullScreenPlacement();
    closeVisible = net.closeButtonVisible();
    secondsLeft = net.rewardedSecondsLeft();
    bannersVisible = int(net.visibleBannerPlacements().size());
    iconsVisible = int(net.visibleIcons().size());
    if (!full_) return;

    const bool full = !showing.empty();
    setActive(full_, full);
    if (full) {
        const bool rewarded = showing == "rewarded";
        setText(title_, rewarded ? "REWARDED VIDEO" : "ZANTER");
        setText(subtitle_, rewarded ? "Watch to the end to get your reward" : "Night city action  -  house ad");
        setActive(countdown_, rewarded);
        setActive(progress_->parent(), rewarded);
        if (rewarded) {
            const int whole = int(std::ceil(secondsLeft));
            setText(countdown_, "Reward in " + std::to_string(whole) + " s  -  closing now gives no reward");
            const float total = net.settings().rewardedSeconds;
            progress_->getComponent<UiImage>()->fillAmount = total > 0 ? secondsLeft / total : 0.0f;
        }
        setActive(close_, closeVisible);
    }
    setActive(banner_, bannersVisible > 0);
    if (bannersVisible > 0) placeBanner();
    placeIcons(net);
}

void HouseAdView::Update() {
    if (LocalAdNetwork* net = localNetwork()) mirror(*net);
}

void HouseAdView::Close() {
    if (LocalAdNetwork* net = localNetwork()) {
        net->closeFullScreen();
        mirror(*net);
    }
}

}  // namespace zn::ads
