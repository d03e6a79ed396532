/*
 * Picks the hint anew whenever the label is enabled, and leaves the label alone if it has no Text.
 */
#include "hud/GameOverHints.h"

#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

void GameOverHints::onEnable() {
    Ref<Text> label = object().getComponent<Text>();
    if (!label) return;
    const int n = static_cast<int>(text.size());
    if (isGameOver) {
        // With 5 hints the draw is 0 to 7: 0 to 4 pick a hint, 5 to 7 the upgrade text. Without
        // hints it is always the upgrade text.
        const int r = Random::range(0, n + kUpgradeWeight);
        label->text = r < n ? text[static_cast<std::size_t>(r)] : upgradeText;
    } else if (n > 0) {
        label->text = text[static_cast<std::size_t>(Random::range(0, n))];
    }
}

REGISTER_CLASS(GameOverHints, Behaviour) {
    c.field("text", &GameOverHints::text);
    c.field("upgradeText", &GameOverHints::upgradeText);
    c.field("isGameOver", &GameOverHints::isGameOver);
}
