/*
 * Turns named keys and gamepad buttons into a focus that moves between the buttons on screen, and
 * into presses. key and gamepadButton match the name and hand over to navigate or submit, which
 * both take the frame's layout afresh and decline the input while an interactable hold button is
 * uncovered. The focus and its visibility are static state, so the remembered button may have left
 * the screen since the last key; it is looked up in the layout and passed through canFocus again
 * before it is used.
 */
#include "platform/ui/UiNavigator.h"

#include <cmath>
#include <limits>

#include "platform/core/Reflect.h"
#include "platform/input/HostInputListener.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/UiLayout.h"

namespace {
// Folds only ASCII A to Z, so the result does not depend on the locale. Both strings must end
// together: "UP" matches "Up", but "Up" does not match "Upper".
bool sameName(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return i == a.size() && !b[i];
}

// Whether a finger at the node's centre would land on the node itself.
bool uncovered(const UiLayout& l, int node) {
    UiAffine::Point c = l.nodes()[static_cast<std::size_t>(node)].centre();
    return l.handlerAt(c.x, c.y) == node;
}
}  // namespace

// The node must be a valid index into the layout. The hit test comes last because it searches the
// layout, while the two tests before it are plain reads.
bool UiNavigator::canFocus(const UiLayout& l, int node) {
    const UiNode& n = l.nodes()[static_cast<std::size_t>(node)];
    return n.button && n.button->interactable && uncovered(l, node);
}

bool UiNavigator::drivingControlsUp(const UiLayout& l) {
    for (std::size_t i = 0; i < l.nodes().size(); ++i) {
        const UiNode& n = l.nodes()[i];
        if (n.holdButton && n.holdButton->interactable && uncovered(l, static_cast<int>(i))) return true;
    }
    return false;
}

Button* UiNavigator::shownFocus(const UiLayout& l) {
    if (!focusVisible || !focus) return nullptr;
    // find gives a negative index for a button that is not in this layout; the focus is then kept
    // but not reported as shown.
    int i = l.find(focus->object());
    return i >= 0 && canFocus(l, i) ? focus.get() : nullptr;
}

bool UiNavigator::navigate(int dx, int dy) {
    const UiLayout& l = UiLayout::ofFrame();
    if (drivingControlsUp(l)) return false;
    // From here -1 stands for no usable focus: none was set, its button is not in the layout, or
    // it can no longer take the focus.
    int current = focus ? l.find(focus->object()) : -1;
    if (current >= 0 && !canFocus(l, current)) current = -1;
    // A hidden focus is only made visible by this key and does not move, so the player sees where
    // it is before stepping away from it.
    if (current < 0 || !focusVisible) {
        if (current < 0) {
            current = firstFocus(l);
            if (current < 0) return false;
            focus = Ref<Button>(l.nodes()[static_cast<std::size_t>(current)].button);
        }
        focusVisible = true;
        return true;
    }
    float len = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    if (len == 0) return true;
    // With the direction at unit length, the products below are distances in layout units,
    // whatever the size of dx and dy.
    float ux = static_cast<float>(dx) / len, uy = static_cast<float>(dy) / len;
    UiAffine::Point from = l.nodes()[static_cast<std::size_t>(current)].centre();
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < l.nodes().size(); ++i) {
        if (static_cast<int>(i) == current || !canFocus(l, static_cast<int>(i))) continue;
        UiAffine::Point to = l.nodes()[i].centre();
        float along = (to.x - from.x) * ux + (to.y - from.y) * uy;
        // Drops buttons behind, level with or less than one unit ahead of the current one, so a
        // step always makes progress in its direction.
        if (along < 1) continue;
        // Straight ahead beats a nearer button off to the side.
        float across = std::fabs((to.x - from.x) * uy - (to.y - from.y) * ux);
        // A button 100 ahead and 0 aside scores 100; one 60 ahead and 30 aside scores 60 + 2 * 30
        // = 120, so the farther but straighter one wins. On equal scores the earlier node stays.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    // Past the end of a row, left and right go on in reading order: to the next row's first button,
    // or the previous row's last.
    if (best < 0 && dy == 0 && dx != 0) best = readingNeighbour(l, current, dx > 0);
    // With no target the focus stays put, and the key still counts as taken by the menu.
    if (best >= 0) focus = Ref<Button>(l.nodes()[static_cast<std::size_t>(best)].button);
    return true;
}

namespace {
// Reading order: rows from the top (centres within half a thumb of each other share a row), then
// left to right.
bool readsBefore(UiAffine::Point a, UiAffine::Point b) {
    // Centres at y 100 and 140 share a row, so x decides; at 100 and 150 they do not, and the
    // upper one comes first.
    if (std::fabs(a.y - b.y) > 44) return a.y < b.y;
    return a.x < b.x;
}
}  // namespace

int UiNavigator::firstFocus(const UiLayout& l) {
    int first = -1;
    for (std::size_t i = 0; i < l.nodes().size(); ++i) {
        const int n = static_cast<int>(i);
        if (!canFocus(l, n)) continue;
        // A default button ends the scan at once, so of several the first in node order wins.
        if (l.nodes()[i].button->defaultFocus) return n;
        if (first < 0 || readsBefore(l.nodes()[i].centre(), l.nodes()[static_cast<std::size_t>(first)].centre()))
            first = n;
    }
    return first;
}

int UiNavigator::readingNeighbour(const UiLayout& l, int current, bool next) {
    const UiAffine::Point from = l.nodes()[static_cast<std::size_t>(current)].centre();
    int best = -1;
    for (std::size_t i = 0; i < l.nodes().size(); ++i) {
        const int n = static_cast<int>(i);
        if (n == current || !canFocus(l, n)) continue;
        const UiAffine::Point to = l.nodes()[i].centre();
        // Keeps the buttons that lie after the current one when going on, or before it when going
        // back.
        if (next ? !readsBefore(from, to) : !readsBefore(to, from)) continue;
        if (best < 0) {
            best = n;
            continue;
        }
        const UiAffine::Point b = l.nodes()[static_cast<std::size_t>(best)].centre();
        // Narrows to the closest on that side: the earliest of those after, or the latest of those
        // before.
        if (next ? readsBefore(to, b) : readsBefore(b, to)) best = n;
    }
    return best;
}

bool UiNavigator::submit() {
    const UiLayout& l = UiLayout::ofFrame();
    if (drivingControlsUp(l)) return false;
    Button* b = shownFocus(l);
    if (!b) {
        // A screen of a single button (the splash's tap anywhere) needs no focus to be pressed.
        int only = -1;
        for (std::size_t i = 0; i < l.nodes().size(); ++i) {
            if (!canFocus(l, static_cast<int>(i))) continue;
            // A second candidate makes the choice ambiguous, so nothing is pressed.
            if (only >= 0) return false;
            only = static_cast<int>(i);
        }
        if (only < 0) return false;
        b = l.nodes()[static_cast<std::size_t>(only)].button;
    }
    b->press();
    return true;
}

bool UiNavigator::key(std::string name) {
    // The listener hears the key before the menu looks at it, whether or not the menu then takes
    // it.
    if (HostInputListener* l = HostInputListener::current()) l->menuKey(name);
    if (sameName(name, "Up")) return navigate(0, -1);
    if (sameName(name, "Down")) return navigate(0, 1);
    if (sameName(name, "Left")) return navigate(-1, 0);
    if (sameName(name, "Right")) return navigate(1, 0);
    if (sameName(name, "Return") || sameName(name, "Keypad Enter") || sameName(name, "Space")) return submit();
    return false;
}

bool UiNavigator::gamepadButton(std::string name) {
    if (HostInputListener* l = HostInputListener::current()) l->gamepadButton(name);
    if (sameName(name, "dpup")) return navigate(0, -1);
    if (sameName(name, "dpdown")) return navigate(0, 1);
    if (sameName(name, "dpleft")) return navigate(-1, 0);
    if (sameName(name, "dpright")) return navigate(1, 0);
    if (sameName(name, "a")) return submit();
    return false;
}

REGISTER_CLASS(UiNavigator, void) {
    c.staticField("focus", &UiNavigator::focus);
    c.staticField("focusVisible", &UiNavigator::focusVisible);
    c.staticOp("navigate", &UiNavigator::navigate);
    c.staticOp("submit", &UiNavigator::submit);
    c.staticOp("key", &UiNavigator::key);
    c.staticOp("gamepadButton", &UiNavigator::gamepadButton);
}
