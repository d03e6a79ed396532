#pragma once
// Turns the active canvases into the frame's UI draw list: every widget in draw order, images as
// quads (a sprite from the atlas or plain colour, cut down by their fill amount and direction; radial
// fills as a fan), text through the glyph atlas (wrapped at its rectangle's width, aligned in it),
// button tints for pressed and not interactable, and an outline round the keyboard focus. Read-only
// on the scene; once warm it allocates nothing (its vectors and the list's keep their capacity).
#include <string>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/desktop/ui/UiAtlasPacker.h"
#include "platform/desktop/ui/UiSpriteCache.h"
#include "platform/desktop/ui/UiTextAtlas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiLayout.h"

class UiDrawBuilder {
public:
    static constexpr Colour kFocusColour{1, 0.82f, 0.1f, 1};

    explicit UiDrawBuilder(std::string fontPath = UiTextAtlas::kDefaultFont);

    // Fills `list` (cleared first) for a window of that size in pixels.
    void build(UiDrawList& list, int windowWidth, int windowHeight);

    // Where a drawn label's letters landed in the last build: the window pixels its glyphs cover.
    struct Ink {
        int node = -1;                         // into layout().nodes()
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels, y down
    };

    const UiLayout& layout() const { return *layout_; }
    const std::vector<Ink>& inks() const { return inks_; }
    // Whether label `i` lies under a panel or page drawn later on its canvas (whose backdrop dims
    // what it covers); a covered label is not drawn at all, so the words of two panels never stack.
    bool covered(std::size_t i) const { return i < covered_.size() && covered_[i] != 0; }
    const UiAtlas& atlas() const { return packer_.atlas(); }
    bool textReady() const { return text_.ready(); }

private:
    struct Line {
        std::size_t begin = 0, end = 0;  // bytes of the text
        float width = 0;                 // pixels
    };
    struct UvRect {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas pixels; v0 is the top
    };

    void buildOnce(UiDrawList& list, int windowWidth, int windowHeight);
    // Later triangles draw from `texture` (0 the atlas; N a camera's target, for the minimap's panel;
    // or none): a new batch when it changes.
    static void useTexture(UiDrawList& list, int texture);
    static void closeBatch(UiDrawList& list);
    void addImage(UiDrawList& list, const UiNode& node);
    // A plain black image over the whole window, which the list takes as a shade (UiDrawList::shade).
    bool foldsAsShade(const UiNode& node, Colour colour, float amount) const;
    void addRadial(UiDrawList& list, const UiNode& node, const UvRect& uv, Colour colour, float amount);
    void addText(UiDrawList& list, const UiNode& node);
    void addFocus(UiDrawList& list, const UiNode& node, float scale);
    void breakLines(const std::string& text, int pixelSize, float maxWidth);
    // A part of the node's rectangle (its own frame), showing the same part of `uv`.
    static void addLocalRect(UiDrawList& list, const UiNode& node, float x0, float y0, float x1, float y1,
                             const UvRect& uv, Colour colour);
    static void addWindowRect(UiDrawList& list, float x0, float y0, float x1, float y1, const UvRect& uv,
                              Colour colour);
    static UiAffine::Point uvAt(const UiNode& node, const UvRect& uv, float x, float y);
    static void vertex(UiDrawList& list, UiAffine::Point at, UiAffine::Point uv, Colour c);
    static UvRect whiteUv();
    Colour tintOf(const UiNode& node) const;
    void findCovered();

    static inline const UiLayout kNotBuilt{};
    const UiLayout* layout_ = &kNotBuilt;  // the frame's layout (UiLayout::ofFrame) of the last build
    UiAtlasPacker packer_;
    UiTextAtlas text_;
    UiSpriteCache sprites_;
    std::vector<Line> lines_;
    std::vector<Ink> inks_;
    std::vector<char> covered_;
    float windowWidth_ = 0, windowHeight_ = 0;
};
