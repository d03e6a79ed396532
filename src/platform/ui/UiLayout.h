#pragma once
// Where every widget of the active canvases lies in a window: the reference screen fitted to the
// window as each canvas's scale mode says, then each rectangle through its anchors, pivot, rotation
// and scale, flattened in draw order (a parent before its children, canvases by sort order and then
// scene order). The window's drawing and the pointer routing read the same flattening, so a finger
// lands on what is drawn. Its vectors keep their capacity from one update to the next.
#include <array>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vec3.h"
#include "platform/ui/UiAffine.h"

class Button;
class Canvas;
class HoldButton;
class Image;
class Text;

// A canvas on a window.
struct UiCanvasFit {
    float scale = 1;                   // window pixels per reference pixel
    float offsetX = 0, offsetY = 0;    // window pixels of the canvas's top-left corner
    float width = 1280, height = 720;  // the canvas in reference pixels on this window
};

// One object of a canvas tree, laid out.
struct UiNode {
    SceneObject* object = nullptr;
    int canvas = 0;     // index into UiLayout::canvases()
    int parent = -1;    // the nearest ancestor's node; -1 for a canvas
    int end = 0;        // one past the last node of its subtree
    UiAffine toWindow;  // the rectangle's own frame (reference pixels, y up, origin at its pivot) to window pixels
    float left = 0, bottom = 0, width = 0, height = 0;  // the rectangle in its own frame
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    HoldButton* holdButton = nullptr;

    // Whether a touch on it stops here (an image that catches touches, or a button of any kind).
    bool raycastTarget() const;
    bool contains(float x, float y) const;
    UiAffine::Point centre() const;
    // In window pixels: bottom-left, top-left, top-right, bottom-right of the rectangle.
    std::array<UiAffine::Point, 4> corners() const;
};

class UiLayout {
public:
    // The window's size in pixels, which the host keeps current (headless, the reference screen):
    // the pointer routing and the console lay out for it.
    static inline int screenWidth = 1280;
    static inline int screenHeight = 720;
    // The largest window side the game opens, records and replays: a window of 8192 x 8192 pixels
    // already needs a quarter of a gigabyte for its colour buffers.
    static constexpr int kMaxScreenSide = 8192;

    static UiCanvasFit fit(const Canvas& canvas, float windowWidth, float windowHeight);
    // Window pixels to the canvas's reference pixels (origin top-left, y down), and back.
    static Vec3 toReference(const UiCanvasFit& fit, float windowX, float windowY);
    static Vec3 toWindow(const UiCanvasFit& fit, float referenceX, float referenceY);

    // Lays out every active canvas for a window of that size.
    void update(float windowWidth, float windowHeight);
    // How many layouts have been made, by every UiLayout since the start: what a frame costs in them.
    static long layoutsMade() { return layoutsMade_; }

    // The frame's layout, which the drawing, the pointer routing, the keyboard focus and the
    // desktop's driving controls read. While a host shares it (shareFrames, the window's host, which
    // runs nothing between its frames) it is laid out once and read by each until the UI may have
    // moved: the engine ran a frame or changed its tree (Engine::changes), a button's wiring ran or
    // a console line did (uiMayHaveChanged), or another window size is asked for. Not shared, each
    // read lays out afresh. The engine it was laid out on must be the one running.
    static const UiLayout& ofFrame(float windowWidth, float windowHeight);
    static const UiLayout& ofFrame() {
        return ofFrame(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    }
    static void uiMayHaveChanged();
    static inline bool shareFrames = false;
    void update() { update(static_cast<float>(screenWidth), static_cast<float>(screenHeight)); }
    // Lays out every canvas as if every object on it were shown: where a hidden panel's buttons would
    // be. For checks of the content; never what is drawn or touched.
    void updateShowingHidden(float windowWidth, float windowHeight);

    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const UiCanvasFit& canvasFit(int canvas) const { return fits_[static_cast<std::size_t>(canvas)]; }

    // The topmost raycast target under a window point; -1 when the point is on no widget.
    int hit(float x, float y) const;
    // The node of the nearest Button or HoldButton at or above `node`: what a touch there presses
    // (-1 when none, or for -1).
    int handlerOf(int node) const;
    // What a touch at a window point presses: handlerOf(hit(x, y)).
    int handlerAt(float x, float y) const { return handlerOf(hit(x, y)); }
    // The node of an object; -1 when it is not drawn (inactive, or on no active canvas).
    int find(const SceneObject& object) const;

    // Console helpers, laid out for the screen size: the centre of an object's rectangle in window
    // pixels ((-1, -1) when it is not drawn), and a window point in the topmost canvas's reference pixels.
    static Vec3 windowCentreOf(Ref<SceneObject> object);
    static Vec3 referencePointOf(float windowX, float windowY);

private:
    void collectCanvases();
    void visit(SceneObject& object, int canvas, int parent, const UiAffine& parentToWindow, Vec3 parentSize,
               Vec3 parentPivot);
    int addNode(SceneObject& object, int canvas, int parent, const UiAffine& toWindow, Vec3 size, Vec3 pivot);

    std::vector<Canvas*> canvases_;
    std::vector<UiCanvasFit> fits_;
    std::vector<UiNode> nodes_;
    bool showHidden_ = false;
    static inline long layoutsMade_ = 0;
};
