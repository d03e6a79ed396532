#pragma once
// The level complete panel of a career level: pays the level out when first shown (survival star,
// next level unlocked, stars recorded, bonus into cash and score) and shows the four amounts.
#include <cstdint>

#include "hud/BaseUI.h"
#include "platform/core/Ref.h"

class Text;

class LevelCompleteUI : public BaseUI {
public:
    static constexpr std::int32_t kLevelBonus = 100;
    static constexpr std::int32_t kStarBonus = 50;
    static constexpr std::int32_t kRingBonus = 5;

    Ref<Text> levelBonus_lbl;
    Ref<Text> starCollectBonus_lbl;
    Ref<Text> ringBonus_lbl;
    Ref<Text> totalBonus_lbl;
    // Offered by the layout; nothing doubles the bonus yet.
    Ref<SceneObject> doubleBonusBtn;

    std::int32_t levelBonus = 0;
    std::int32_t starBonus = 0;
    std::int32_t ringBonus = 0;
    std::int32_t totalBonus = 0;

    // The payout; it replaces the shared look-up, so this panel's buttons play no click.
    void onStart() override;

    void NextPressed();
};
