/*
 * Mirrors the ad network's flags in a small tree of UI objects. refresh() is the way in: it builds
 * the tree when an ad first needs it, moves the banner, rewrites the countdown and switches each
 * screen on or off. Control goes back only through the Close buttons, which call AdNetwork, and
 * that in turn calls refresh(). The refs and the two remembered values are shared by all of this
 * and are dropped together by forget().
 */
#include "platform/ads/HouseAdScreens.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr Colour kBannerColour{0.11f, 0.42f, 0.78f, 1};
// Opaque: nothing of the screen under an ad shows through its words.
constexpr Colour kBackdropColour{0.05f, 0.07f, 0.12f, 1};
constexpr Colour kCloseColour{0.32f, 0.34f, 0.4f, 1};

// Creates a child of `parent` with its layout. Anchors and pivot are fractions, 0 to 1 from the
// bottom left corner; size and position are in canvas units.
SceneObject& rect(SceneObject& parent, const char* name, Vec3 anchorMin, Vec3 anchorMax, Vec3 pivot, Vec3 size,
                  Vec3 position) {
    SceneObject& o = Engine::get().createObject(name, &parent);
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = size;
    r.setAnchoredPosition(position);
    return o;
}

// Anchored to opposite corners with no added size, so it covers its parent whatever the screen's
// shape.
SceneObject& stretched(SceneObject& parent, const char* name) {
    return rect(parent, name, {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {0, 0, 0});
}

// Placed from the centre of the parent, with y upwards: the title sits at 80, the line below it at
// -20.
Text& label(SceneObject& parent, const char* name, const char* text, int fontSize, Vec3 size, Vec3 position) {
    SceneObject& o = rect(parent, name, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, size, position);
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
}

// Text over the whole of its parent.
Text& caption(SceneObject& parent, const char* text, int fontSize) {
    auto& t = stretched(parent, "Label").addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
}

// A full-screen ad: a backdrop that takes every touch meant for the game under it, and a close
// button in the corner that `close` answers.
SceneObject& fullScreen(SceneObject& root, const char* name, const char* title, bool (*close)()) {
    SceneObject& screen = stretched(root, name);
    screen.addComponent<Image>().colour = kBackdropColour;
    label(screen, "Title", title, 64, {1000, 100, 0}, {0, 80, 0});
    const float s = HouseAdScreens::kCloseSize, m = HouseAdScreens::kCloseMargin;
    // Anchor and pivot are both the top-right corner, so the negative margins push the button
    // inwards: it covers 16 to 112 units from each of the two edges.
    SceneObject& button = rect(screen, "Close", {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {s, s, 0}, {-m, -m, 0});
    button.addComponent<Image>().colour = kCloseColour;
    // `close` is captured by value, as the listener outlives this call. Its result is dropped:
    // false only means that nothing was showing.
    button.addComponent<Button>().addListener([close] { close(); });
    caption(button, "X", 48);
    return screen;
}
}  // namespace

// Leaves all three screens inactive; refresh() turns on what is needed straight afterwards.
void HouseAdScreens::build() {
    SceneObject& root = Engine::get().createObject("HouseAds");
    Object::keepAcrossLoads(root);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    canvas.scaleMode = CanvasScaleMode::Expand;
    auto& r = root.addComponent<RectTransform>();
    r.anchorMin = {0, 0, 0};
    r.anchorMax = {1, 1, 0};
    r.sizeDelta = {0, 0, 0};

    SceneObject& banner =
        rect(root, "Banner", {0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, {kBannerWidth, kBannerHeight, 0}, {0, 0, 0});
    auto& bannerImage = banner.addComponent<Image>();
    bannerImage.colour = kBannerColour;
    bannerImage.raycastTarget = false;  // a finger on the strip still reaches the game
    caption(banner, "Curbside - house ad", 22);

    SceneObject& interstitial = fullScreen(root, "Interstitial", "Curbside", &AdNetwork::closeInterstitial);
    label(interstitial, "Body", "A house ad", 32, {1000, 60, 0}, {0, -20, 0});
    SceneObject& rewarded = fullScreen(root, "RewardedVideo", "Rewarded video", &AdNetwork::closeRewarded);
    Text& countdown = label(rewarded, "Countdown", "", 40, {1000, 60, 0}, {0, -20, 0});
    label(rewarded, "Hint", "Close it early and there is no reward", 24, {1000, 40, 0}, {0, -90, 0});

    root_ = Ref<SceneObject>(&root);
    banner_ = Ref<SceneObject>(&banner);
    interstitial_ = Ref<SceneObject>(&interstitial);
    rewarded_ = Ref<SceneObject>(&rewarded);
    countdown_ = Ref<Text>(&countdown);
    // Matches the bottom anchor the banner was just given, so refresh() moves it only when the
    // network asks for the top.
    bannerPlacedAt_ = static_cast<int>(AdNetwork::BannerPosition::Bottom);
    secondsShown_ = -1;
    banner.setActive(false);
    interstitial.setActive(false);
    rewarded.setActive(false);
}

// Anchor and pivot share one edge, so the strip lies inside the screen at either end. Any value
// other than Top means the bottom.
void HouseAdScreens::placeBanner(int position) {
    bannerPlacedAt_ = position;
    auto r = banner_->getComponent<RectTransform>();
    float edge = position == static_cast<int>(AdNetwork::BannerPosition::Top) ? 1.0f : 0.0f;
    r->anchorMin = r->anchorMax = {0.5f, edge, 0};
    r->pivot = {0.5f, edge, 0};
    r->setAnchoredPosition({0, 0, 0});
}

void HouseAdScreens::refresh() {
    // Load and display may come in either order; the banner needs both.
    const bool bannerUp = AdNetwork::bannerVisible && AdNetwork::bannerLoaded;
    const bool anyUp = bannerUp || AdNetwork::interstitialShowing || AdNetwork::rewardedShowing;
    if (!root_ || !banner_ || !interstitial_ || !rewarded_ || !countdown_) {
        if (!anyUp || !Engine::exists()) return;
        // If only some of the objects are gone, the old root is removed first, so that two trees
        // never stand side by side.
        forget();
        build();
    }
    if (bannerUp && bannerPlacedAt_ != AdNetwork::bannerPosition) placeBanner(AdNetwork::bannerPosition);
    if (AdNetwork::rewardedShowing) {
        // Whole seconds still to watch, as a player counts them (5 at the start, 1 in the last).
        int seconds = static_cast<int>(std::ceil(AdNetwork::rewardedSecondsLeft() - 1e-3f));
        // The text is formatted only when the whole second changes, not on every frame.
        if (seconds != secondsShown_) {
            secondsShown_ = seconds;
            countdown_->text = fmt::format("Reward in {}", seconds);
        }
    }
    auto show = [](const Ref<SceneObject>& o, bool on) {
        if (o->activeSelf() != on) o->setActive(on);
    };
    show(banner_, bannerUp);
    show(interstitial_, AdNetwork::interstitialShowing);
    show(rewarded_, AdNetwork::rewardedShowing);
    // Comes last, so the children are already right when the root appears.
    show(root_, anyUp);
}

void HouseAdScreens::forget() {
    // With no Engine the objects cannot be destroyed through it, and only the refs are dropped.
    if (SceneObject* o = root_.get(); o && Engine::exists()) Engine::get().destroyNow(*o);
    root_ = {};
    banner_ = {};
    interstitial_ = {};
    rewarded_ = {};
    countdown_ = {};
    // Equals no banner position and no countdown value, so the first comparison after a rebuild
    // cannot match by accident.
    bannerPlacedAt_ = -1;
    secondsShown_ = -1;
}
