#pragma once
// The stand-in ad network's house ads on screen: a canvas of its own, drawn above every other and
// kept across scene loads, with the banner, the full-screen interstitial and the rewarded video's
// countdown, each shown exactly while the network says it is showing. Built the first time an ad is
// on screen, so a run that never shows one has none of these objects.
//
// The banner is the standard 320 x 50 reference pixels, centred on the bottom (or top) edge: the one
// strip of the screens that no button reaches (between the steering arrows and the hand brake, under
// the lowest panel button; the gameplay HUD keeps the bottom strip clear of its gauges as well) and
// it lets touches through. The two full-screen ads are opaque, shield the game below them and close
// with a button in their top-right corner.
//
// Console: `/HouseAds/Interstitial/Close`, `/HouseAds/RewardedVideo/Close` and
// `/HouseAds/RewardedVideo/Countdown:Text.text`.
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class Text;

class HouseAdScreens {
public:
    static constexpr int kSortOrder = 1000;
    static constexpr float kBannerWidth = 320, kBannerHeight = 50;
    static constexpr float kCloseSize = 96, kCloseMargin = 16;

    // Brings the screens in line with the network (cheap when nothing changed: no allocation).
    static void refresh();
    // Removes the screens, as at app start.
    static void forget();

    static Ref<SceneObject> root() { return root_; }

private:
    static void build();
    static void placeBanner(int position);

    static inline Ref<SceneObject> root_;
    static inline Ref<SceneObject> banner_;
    static inline Ref<SceneObject> interstitial_;
    static inline Ref<SceneObject> rewarded_;
    static inline Ref<Text> countdown_;
    static inline int bannerPlacedAt_ = -1;
    static inline int secondsShown_ = -1;
};
