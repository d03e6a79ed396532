/*
 * Flattens the canvas trees into one list of nodes, each holding its rectangle and a map to window
 * pixels, and answers touch queries from that list. An update gathers and sorts the canvases, fits
 * each to the window, then walks its tree depth first, composing each object's map with its
 * parent's. List order is therefore draw order, and hit testing reads it backwards. The per-frame
 * entry point keeps one shared layout and a record of what it was made for, and lays out again
 * when that record no longer matches. Nodes hold raw pointers into the scene, so a layout is good
 * only while those objects live.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr int kMaxDepth = 64;

// An object's place in scene order: kept roots before the scene's, then sibling indexes downward.
int orderPath(const SceneObject& object, std::array<int, kMaxDepth + 1>& path) {
    // Filled from the object up to its root, then read backwards. A second-level object with
    // sibling index 1, under a scene root with index 2, gets the path {1, 2, 1}; the leading 1
    // would be 0 for a kept root.
    std::array<const SceneObject*, kMaxDepth> chain{};
    int depth = 0;
    for (const SceneObject* o = &object; o && depth < kMaxDepth; o = o->parent()) chain[depth++] = o;
    path[0] = chain[depth - 1]->sceneId() == 0 ? 0 : 1;
    for (int i = 0; i < depth; ++i) path[i + 1] = chain[depth - 1 - i]->siblingIndex();
    return depth + 1;
}

bool drawsBefore(const Canvas& a, const Canvas& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    std::array<int, kMaxDepth + 1> pa{}, pb{};
    int na = orderPath(a.object(), pa);
    int nb = orderPath(b.object(), pb);
    // Where one path is the start of the other, the shorter sorts first: {1, 2} comes before {1,
    // 2, 0}.
    return std::lexicographical_compare(pa.begin(), pa.begin() + na, pb.begin(), pb.begin() + nb);
}

bool drawnCanvas(const Canvas& canvas, bool showHidden) {
    if (canvas.isDestroyed() || !canvas.attached()) return false;
    const SceneObject& o = canvas.object();
    if ((!o.activeInHierarchy() && !showHidden) || o.isTemplateAsset() || o.pendingDestroy()) return false;
    // A canvas inside another draws as part of its parent's tree.
    return !(o.parent() && o.parent()->getComponentInParent<Canvas>());
}

Vec3 referenceOf(const Canvas& canvas) {
    Vec3 r = canvas.referenceSize;
    // Written as a negated test so that NaN fails it too. One bad side replaces both, as the fit
    // divides by each.
    if (!(r.x > 0) || !(r.y > 0)) r = {Canvas::kReferenceWidth, Canvas::kReferenceHeight, 0};
    return r;
}
}  // namespace

bool UiNode::raycastTarget() const { return (image && image->raycastTarget) || button || holdButton; }

bool UiNode::contains(float x, float y) const {
    UiAffine::Point p;
    // A rectangle scaled to nothing has no inverse, so it can't be touched.
    if (!toWindow.invert(x, y, p)) return false;
    // A size can be negative when sizeDelta takes off more than the anchors span, so the edges are
    // put in order first.
    float x0 = std::min(left, left + width), x1 = std::max(left, left + width);
    float y0 = std::min(bottom, bottom + height), y1 = std::max(bottom, bottom + height);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

UiAffine::Point UiNode::centre() const { return toWindow.apply(left + width / 2, bottom + height / 2); }

std::array<UiAffine::Point, 4> UiNode::corners() const {
    float right = left + width, top = bottom + height;
    return {toWindow.apply(left, bottom), toWindow.apply(left, top), toWindow.apply(right, top),
            toWindow.apply(right, bottom)};
}

UiCanvasFit UiLayout::fit(const Canvas& canvas, float windowWidth, float windowHeight) {
    Vec3 ref = referenceOf(canvas);
    // A minimised window still lays out (as one pixel) rather than dividing by zero.
    float w = windowWidth >= 1 ? windowWidth : 1;
    float h = windowHeight >= 1 ? windowHeight : 1;
    // For a 1600 x 720 window and the default reference the ratios are 1.25 and 1, so this is 1.
    // Letterbox then leaves bars of 160 pixels at each side, Expand widens the canvas to 1600, and
    // MatchWidth scales by 1.25 and shortens it to 576.
    float fitScale = std::min(w / ref.x, h / ref.y);
    UiCanvasFit f;
    switch (canvas.scaleMode) {
        case CanvasScaleMode::Letterbox:
            f.scale = fitScale;
            f.width = ref.x;
            f.height = ref.y;
            f.offsetX = (w - ref.x * fitScale) / 2;
            f.offsetY = (h - ref.y * fitScale) / 2;
            return f;
        case CanvasScaleMode::MatchWidth: f.scale = w / ref.x; break;
        case CanvasScaleMode::MatchHeight: f.scale = h / ref.y; break;
        case CanvasScaleMode::Expand: f.scale = fitScale; break;
    }
    // These modes cover the whole window, so the offsets stay 0 and only the canvas size changes.
    f.width = w / f.scale;
    f.height = h / f.scale;
    return f;
}

Vec3 UiLayout::toReference(const UiCanvasFit& f, float windowX, float windowY) {
    return {(windowX - f.offsetX) / f.scale, (windowY - f.offsetY) / f.scale, 0};
}

Vec3 UiLayout::toWindow(const UiCanvasFit& f, float referenceX, float referenceY) {
    return {f.offsetX + referenceX * f.scale, f.offsetY + referenceY * f.scale, 0};
}

void UiLayout::collectCanvases() {
    canvases_.clear();
    for (Canvas* c : Canvas::all())
        if (drawnCanvas(*c, showHidden_)) canvases_.push_back(c);
    // Insertion sort: a handful of canvases, and no allocation.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && drawsBefore(*canvases_[j], *canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
}

void UiLayout::updateShowingHidden(float windowWidth, float windowHeight) {
    // Read by both collectCanvases and visit; it is put back afterwards so the next plain update
    // skips hidden objects again.
    showHidden_ = true;
    update(windowWidth, windowHeight);
    showHidden_ = false;
}

namespace {
// What the frame's layout was made for.
struct FrameLayout {
    bool current = false;
    const Engine* engine = nullptr;
    std::uint64_t changes = 0;
    float width = 0, height = 0;
};
// Kept apart from the shared layout so that uiMayHaveChanged can mark it stale without laying
// anything out; the next ofFrame does the work.
FrameLayout frameLayout;
}  // namespace

void UiLayout::uiMayHaveChanged() { frameLayout.current = false; }

const UiLayout& UiLayout::ofFrame(float windowWidth, float windowHeight) {
    static UiLayout shared;
    const Engine* engine = Engine::exists() ? &Engine::get() : nullptr;
    const std::uint64_t changes = engine ? engine->changes() : 0;
    FrameLayout& f = frameLayout;
    // One mismatch is enough to lay out again. The caller gets a reference to the one shared
    // object, so node pointers and indexes taken from it must not be kept across a later call.
    if (!shareFrames || !f.current || f.engine != engine || f.changes != changes || f.width != windowWidth ||
        f.height != windowHeight) {
        shared.update(windowWidth, windowHeight);
        // The change count was read before the layout ran, so a change made in between leaves the
        // record stale and forces another layout.
        f = {true, engine, changes, windowWidth, windowHeight};
    }
    return shared;
}

void UiLayout::update(float windowWidth, float windowHeight) {
    ++layoutsMade_;
    collectCanvases();
    fits_.clear();
    nodes_.clear();
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas& canvas = *canvases_[i];
        UiCanvasFit f = fit(canvas, windowWidth, windowHeight);
        // Pushed in step with canvases_, so one index serves both lists.
        fits_.push_back(f);
        // A screen canvas ignores its object's transform: its frame is the fitted reference screen,
        // origin at its rectangle's pivot, y up.
        Vec3 pivot{0.5f, 0.5f, 0};
        if (auto rect = canvas.object().getComponent<RectTransform>()) pivot = rect->pivot;
        Vec3 size{f.width, f.height, 0};
        float s = f.scale;
        // The negative d turns y up into y down. For a 1280 x 720 canvas at scale 1.5 with a
        // centred pivot, the origin lands at (960, 540).
        UiAffine toWindow{s, 0, 0, -s, f.offsetX + pivot.x * size.x * s, f.offsetY + (size.y - pivot.y * size.y) * s};
        int index = addNode(canvas.object(), static_cast<int>(i), -1, toWindow, size, pivot);
        for (const auto& child : canvas.object().children())
            visit(*child, static_cast<int>(i), index, toWindow, size, pivot);
        // The subtree's end is known only after its children are added. The node is reached by
        // index because adding nodes may move the vector's storage.
        nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(nodes_.size());
    }
}

int UiLayout::addNode(SceneObject& object, int canvas, int parent, const UiAffine& toWindow, Vec3 size, Vec3 pivot) {
    UiNode n;
    n.object = &object;
    n.canvas = canvas;
    n.parent = parent;
    n.toWindow = toWindow;
    // The frame's origin is the pivot: a width of 100 with pivot 0.5 runs from -50 to 50.
    n.left = -pivot.x * size.x;
    n.bottom = -pivot.y * size.y;
    n.width = size.x;
    n.height = size.y;
    n.image = object.getComponent<Image>().get();
    n.text = object.getComponent<Text>().get();
    n.button = object.getComponent<Button>().get();
    n.holdButton = object.getComponent<HoldButton>().get();
    nodes_.push_back(n);
    return static_cast<int>(nodes_.size()) - 1;
}

void UiLayout::visit(SceneObject& object, int canvas, int parent, const UiAffine& parentToWindow, Vec3 parentSize,
                     Vec3 parentPivot) {
    // Returning here drops the whole subtree, so activeSelf is enough: hidden ancestors were
    // already stopped on the way down.
    if ((!object.activeSelf() && !showHidden_) || object.pendingDestroy()) return;
    // An object without a RectTransform passes its parent's size and pivot on, so anchored
    // children below it still have a rectangle to measure from.
    Vec3 size = parentSize, pivot = parentPivot, position = object.localPosition();
    if (auto rect = object.getComponent<RectTransform>()) {
        size = rect->sizeOn(parentSize);
        pivot = rect->pivot;
        position = rect->pivotPositionOn(parentSize, parentPivot);
    }
    // Rotation and scale act in the canvas plane; a tilt out of it shows as its flat projection.
    Quat q = object.localRotation();
    Vec3 scale = object.localScale();
    Vec3 ex = q * Vec3{scale.x, 0, 0};
    Vec3 ey = q * Vec3{0, scale.y, 0};
    // The columns are where the object's x and y axes land in the parent's frame. A quarter turn
    // anticlockwise at scale 1 gives a = 0, b = -1, c = 1, d = 0.
    UiAffine local{ex.x, ey.x, ex.y, ey.y, position.x, position.y};
    UiAffine toWindow = parentToWindow.after(local);
    int index = addNode(object, canvas, parent, toWindow, size, pivot);
    for (const auto& child : object.children()) visit(*child, canvas, index, toWindow, size, pivot);
    nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(nodes_.size());
}

int UiLayout::hit(float x, float y) const {
    // Later nodes draw on top, so the first match from the back is the topmost one.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes_[static_cast<std::size_t>(i)];
        if (n.raycastTarget() && n.contains(x, y)) return i;
    }
    return -1;
}

int UiLayout::handlerOf(int node) const {
    for (int i = node; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent) {
        const UiNode& n = nodes_[static_cast<std::size_t>(i)];
        // Interactability is not checked, so a disabled button is still returned rather than one
        // further up.
        if (n.button || n.holdButton) return i;
    }
    return -1;
}

int UiLayout::find(const SceneObject& object) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].object == &object) return static_cast<int>(i);
    return -1;
}

Vec3 UiLayout::windowCentreOf(Ref<SceneObject> object) {
    if (!object) return {-1, -1, 0};
    // A layout of its own, so the shared frame layout and references into it stay as they are.
    UiLayout layout;
    layout.update();
    int i = layout.find(*object);
    if (i < 0) return {-1, -1, 0};
    UiAffine::Point c = layout.nodes()[static_cast<std::size_t>(i)].centre();
    return {c.x, c.y, 0};
}

Vec3 UiLayout::referencePointOf(float windowX, float windowY) {
    UiLayout layout;
    layout.update();
    // With no canvas to convert for, the window point comes back unchanged.
    if (layout.canvases().empty()) return {windowX, windowY, 0};
    // Canvases are sorted bottom to top, so the last is the topmost.
    return toReference(layout.canvasFit(static_cast<int>(layout.canvases().size()) - 1), windowX, windowY);
}

REGISTER_CLASS(UiLayout, void) {
    c.staticField("screenWidth", &UiLayout::screenWidth);
    c.staticField("screenHeight", &UiLayout::screenHeight);
    c.staticOp("windowCentreOf", &UiLayout::windowCentreOf);
    c.staticOp("referencePointOf", &UiLayout::referencePointOf);
}
