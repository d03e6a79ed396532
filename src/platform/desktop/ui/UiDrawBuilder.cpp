/*
 * Walks the frame's laid-out nodes in order and turns them into coloured triangles, batched by
 * texture. `build` runs `buildOnce`, and runs it a second time on an emptied atlas if the packer
 * ran out of room. Within a pass, `findCovered` first marks the labels hidden by later faces, then
 * images and text append their vertices. Atlas coordinates become fractions only at the end,
 * because new glyphs and sprites can make the atlas taller midway. `inks_` and `covered_` are
 * refilled by each pass, so they describe the last one.
 */
#include "platform/desktop/ui/UiDrawBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Maths.h"
#include "platform/media/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiPointer.h"

namespace {
constexpr float kPi = 3.14159265358979f;

Colour times(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The next code point of UTF-8 text at `i` (moved past it); a broken sequence reads as U+FFFD.
char32_t nextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    // Counts the continuation bytes from the lead byte; a stray continuation byte gives -1 and
    // uses up just itself. For E2 82 AC it is 2, the mask 0x3F >> 2 keeps 2 of the lead byte, and
    // the loop goes through 0x82 to 0x20AC.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c > 0xF4) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is read afresh as the start of the next
        // character: C3 41 gives U+FFFD and then 'A'.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// Left and top have no test of their own: they are what remains when these four say no, and
// `addText` gives them offset 0.
bool horizontallyCentred(TextAlignment a) {
    return a == TextAlignment::UpperCenter || a == TextAlignment::MiddleCenter || a == TextAlignment::LowerCenter;
}
bool rightAligned(TextAlignment a) {
    return a == TextAlignment::UpperRight || a == TextAlignment::MiddleRight || a == TextAlignment::LowerRight;
}
bool verticallyCentred(TextAlignment a) {
    return a == TextAlignment::MiddleLeft || a == TextAlignment::MiddleCenter || a == TextAlignment::MiddleRight;
}
bool bottomAligned(TextAlignment a) {
    return a == TextAlignment::LowerLeft || a == TextAlignment::LowerCenter || a == TextAlignment::LowerRight;
}
}  // namespace

// `packer_` is declared before the two caches, so it exists when they are built on it and outlives
// them.
UiDrawBuilder::UiDrawBuilder(std::string fontPath) : text_(packer_, std::move(fontPath)), sprites_(packer_) {}

void UiDrawBuilder::build(UiDrawList& list, int windowWidth, int windowHeight) {
    buildOnce(list, windowWidth, windowHeight);
    if (!packer_.overflowed()) return;
    // The atlas ran out of room: start it over with only what this frame needs.
    packer_.reset();
    // Both caches must forget together with the reset, or they would go on handing out positions
    // in an atlas that no longer holds their pixels. If the second pass overflows too, its list is
    // kept as it is, and the flag makes the next build start over again.
    text_.forget();
    sprites_.forget();
    buildOnce(list, windowWidth, windowHeight);
}

void UiDrawBuilder::buildOnce(UiDrawList& list, int windowWidth, int windowHeight) {
    list.clear();
    list.atlas = &packer_.atlas();
    windowWidth_ = static_cast<float>(windowWidth);
    windowHeight_ = static_cast<float>(windowHeight);
    layout_ = &UiLayout::ofFrame(windowWidth_, windowHeight_);
    inks_.clear();
    // Has to come after the layout is set and before the loop, which looks up `covered_` by node
    // index.
    findCovered();
    const Button* focus = UiNavigator::shownFocus(*layout_);
    const UiNode* focusNode = nullptr;
    int canvas = -1;
    const auto& nodes = layout_->nodes();
    // Runs one step past the last node so that the last canvas gets its outline too. On the first
    // step `canvas` is still -1, but no focus node is set yet, so no fit is looked up for it.
    for (std::size_t i = 0; i <= nodes.size(); ++i) {
        // The focus outline goes over everything else of its canvas.
        if (i == nodes.size() || nodes[i].canvas != canvas) {
            if (focusNode) addFocus(list, *focusNode, layout_->canvasFit(canvas).scale);
            focusNode = nullptr;
            if (i == nodes.size()) break;
            canvas = nodes[i].canvas;
        }
        const UiNode& n = nodes[i];
        if (n.image) addImage(list, n);
        if (n.text && !covered_[i]) addText(list, n);
        if (focus && n.button == focus) focusNode = &n;
    }
    // The last batch gets its count only here, and the loop below relies on the counts.
    closeBatch(list);
    // The atlas's texture coordinates were written in atlas pixels, as it may have grown meanwhile.
    // Plain colour keeps pointing at the white block, so it stays white under any texture.
    const float su = 1.0f / static_cast<float>(packer_.atlas().width);
    // A glyph at row 128 becomes 0.5 in an atlas 256 high but 0.25 if a later label made it 512
    // high, so the final height has to be used for all vertices.
    const float sv = 1.0f / static_cast<float>(packer_.atlas().height);
    for (const UiBatch& b : list.batches) {
        // Camera targets already have coordinates from 0 to 1; scaling them again would show just
        // a corner of the picture.
        if (b.texture > 0) continue;
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
            list.vertices[i].u *= su;
            list.vertices[i].v *= sv;
        }
    }
}

void UiDrawBuilder::useTexture(UiDrawList& list, int texture) {
    // Neighbours in draw order with the same texture share a batch. Batches are not sorted by
    // texture, as that would change what is drawn over what.
    if (!list.batches.empty() && list.batches.back().texture == texture) return;
    closeBatch(list);
    UiBatch b;
    b.first = static_cast<std::uint32_t>(list.vertices.size());
    b.texture = texture;
    list.batches.push_back(b);
}

void UiDrawBuilder::closeBatch(UiDrawList& list) {
    if (list.batches.empty()) return;
    UiBatch& b = list.batches.back();
    // The count is worked out from the list's size, so a batch opened at vertex 12 and closed at
    // 30 holds 18, or three quads. Closing it twice gives the same count. A batch that got no
    // vertices, such as one opened for a label of spaces, is removed.
    b.count = static_cast<std::uint32_t>(list.vertices.size()) - b.first;
    if (b.count == 0) list.batches.pop_back();
}

UiDrawBuilder::UvRect UiDrawBuilder::whiteUv() {
    return {UiAtlasPacker::kWhiteX, UiAtlasPacker::kWhiteY, UiAtlasPacker::kWhiteX, UiAtlasPacker::kWhiteY};
}

// A node with both kinds of button takes its tint from `button`, and not being interactable
// outranks being pressed. Only images use this tint; `addText` draws in the text's own colour.
Colour UiDrawBuilder::tintOf(const UiNode& n) const {
    if (n.button) {
        const Button& b = *n.button;
        if (!b.interactable) return b.disabledTint;
        return UiPointer::showsPressed(b) ? b.pressedTint : b.normalTint;
    }
    if (n.holdButton) {
        const HoldButton& h = *n.holdButton;
        if (!h.interactable) return h.disabledTint;
        return h.held() ? h.pressedTint : h.normalTint;
    }
    return Colour::white();
}

void UiDrawBuilder::vertex(UiDrawList& list, UiAffine::Point at, UiAffine::Point uv, Colour c) {
    list.vertices.push_back(UiVertex{at.x, at.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Gives the texture point for a point of the node's frame, so a rectangle cut down by its fill
// shows a cut sprite and not a squashed one. With v0 10 and v1 30, a point a quarter of the way up
// gets 30 - 20 * 0.25 = 25. A side of zero length counts as fraction 0, which avoids dividing by
// it.
UiAffine::Point UiDrawBuilder::uvAt(const UiNode& n, const UvRect& uv, float x, float y) {
    float fx = n.width != 0 ? (x - n.left) / n.width : 0;
    float fy = n.height != 0 ? (y - n.bottom) / n.height : 0;
    // The frame's y runs up, the atlas's rows down.
    return {uv.u0 + (uv.u1 - uv.u0) * fx, uv.v1 + (uv.v0 - uv.v1) * fy};
}

// Each corner goes through the node's transform by itself, so rotated nodes keep their shape. The
// two triangles share the diagonal from bottom left to top right.
void UiDrawBuilder::addLocalRect(UiDrawList& list, const UiNode& n, float x0, float y0, float x1, float y1,
                                 const UvRect& uv, Colour colour) {
    const UiAffine& m = n.toWindow;
    UiAffine::Point bl = m.apply(x0, y0), tl = m.apply(x0, y1), tr = m.apply(x1, y1), br = m.apply(x1, y0);
    UiAffine::Point tbl = uvAt(n, uv, x0, y0), ttl = uvAt(n, uv, x0, y1), ttr = uvAt(n, uv, x1, y1),
                    tbr = uvAt(n, uv, x1, y0);
    vertex(list, bl, tbl, colour);
    vertex(list, tl, ttl, colour);
    vertex(list, tr, ttr, colour);
    vertex(list, bl, tbl, colour);
    vertex(list, tr, ttr, colour);
    vertex(list, br, tbr, colour);
}

// Takes window pixels, where y runs down, so y0 pairs with v0, the top row, without the flip that
// `uvAt` makes.
void UiDrawBuilder::addWindowRect(UiDrawList& list, float x0, float y0, float x1, float y1, const UvRect& uv,
                                  Colour colour) {
    vertex(list, {x0, y0}, {uv.u0, uv.v0}, colour);
    vertex(list, {x0, y1}, {uv.u0, uv.v1}, colour);
    vertex(list, {x1, y1}, {uv.u1, uv.v1}, colour);
    vertex(list, {x0, y0}, {uv.u0, uv.v0}, colour);
    vertex(list, {x1, y1}, {uv.u1, uv.v1}, colour);
    vertex(list, {x1, y0}, {uv.u1, uv.v0}, colour);
}

void UiDrawBuilder::addImage(UiDrawList& list, const UiNode& n) {
    const Image& image = *n.image;
    Colour colour = times(image.colour, tintOf(n));
    float amount = image.fillAmount();
    if (colour.a <= 0 || amount <= 0 || n.width == 0 || n.height == 0) return;
    if (foldsAsShade(n, colour, amount)) {
        // Everything under it, the scene and the UI so far, is darkened instead.
        const float k = 1 - std::min(colour.a, 1.0f);
        for (UiVertex& v : list.vertices) {
            v.r *= k;
            v.g *= k;
            v.b *= k;
        }
        list.shade *= k;
        return;
    }
    // These stay in force when no sprite is named or the cache does not find it: the image is then
    // a flat rectangle of its colour.
    UvRect uv = whiteUv();
    int texture = UiBatch::kPlainColour;
    if (const int target = Camera::targetId(image.cameraTarget); target != 0) {
        // The whole of what the camera sees, top row first like the atlas; the sprite is not drawn.
        texture = target;
        uv = {0, 0, 1, 1};
    } else if (!image.sprite.empty()) {
        if (const UiSpriteCache::Sprite* s = sprites_.find(image.sprite)) {
            texture = 0;
            uv = {static_cast<float>(s->x), static_cast<float>(s->y), static_cast<float>(s->x + s->w),
                  static_cast<float>(s->y + s->h)};
        }
    }
    useTexture(list, texture);
    float x0 = n.left, y0 = n.bottom, x1 = n.left + n.width, y1 = n.bottom + n.height;
    // Moves only the edge that the fill has not reached. For left 50, width 200 and amount 0.25,
    // LeftToRight keeps 50 to 100 and RightToLeft 200 to 250. The frame's y runs up, so
    // BottomToTop moves y1.
    switch (image.fillDirection) {
        case FillDirection::LeftToRight: x1 = x0 + n.width * amount; break;
        case FillDirection::RightToLeft: x0 = x1 - n.width * amount; break;
        case FillDirection::BottomToTop: y1 = y0 + n.height * amount; break;
        case FillDirection::TopToBottom: y0 = y1 - n.height * amount; break;
        case FillDirection::Radial: addRadial(list, n, uv, colour, amount); return;
    }
    addLocalRect(list, n, x0, y0, x1, y1, uv, colour);
}

// The colour passed in already has the button tint in it, so a tint can decide whether the image
// counts as black. A partly filled image is refused, because it leaves some of the window
// undarkened.
bool UiDrawBuilder::foldsAsShade(const UiNode& n, Colour colour, float amount) const {
    const Image& image = *n.image;
    if (!image.sprite.empty() || !image.cameraTarget.empty() || amount < 1) return false;
    if (colour.r != 0 || colour.g != 0 || colour.b != 0) return false;
    // The test below uses the bounding box, and that of a rotated rectangle can span the window
    // while the rectangle itself leaves corners bare.
    if (!n.toWindow.axisAligned()) return false;
    const auto c = n.corners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& q : c) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    return x0 <= 0 && y0 <= 0 && x1 >= windowWidth_ && y1 >= windowHeight_;
}

void UiDrawBuilder::addRadial(UiDrawList& list, const UiNode& n, const UvRect& uv, Colour colour, float amount) {
    // A clock hand sweeping clockwise from twelve o'clock: a fan from the middle to the rectangle's
    // edge, with a corner of the rectangle wherever the sweep passes one.
    float hw = n.width / 2, hh = n.height / 2;
    float cx = n.left + hw, cy = n.bottom + hh;
    // Finds where a ray from the middle, at an angle clockwise from twelve o'clock, meets the
    // rectangle. It goes as far as the nearer of the vertical and horizontal sides; a ray parallel
    // to a pair of sides gets infinity for that pair, so the other one decides.
    auto edge = [&](float angle) {
        float dx = Maths::sin(angle), dy = Maths::cos(angle);
        float tx = std::fabs(dx) > 1e-6f ? std::fabs(hw / dx) : INFINITY;
        float ty = std::fabs(dy) > 1e-6f ? std::fabs(hh / dy) : INFINITY;
        float t = std::min(tx, ty);
        return UiAffine::Point{cx + dx * t, cy + dy * t};
    };
    // The angle from twelve o'clock to the top right corner: 45 degrees for a square, about 63 for
    // a rectangle of 200 by 100. The other corners follow by symmetry.
    float corner = Maths::atan2(std::fabs(hw), std::fabs(hh));
    // The corners clockwise from the top right, and back to twelve o'clock, with their angles.
    const float stops[] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner, 2 * kPi};
    const UiAffine::Point points[] = {
        {cx + hw, cy + hh}, {cx + hw, cy - hh}, {cx - hw, cy - hh}, {cx - hw, cy + hh}, {cx, cy + hh}};
    float sweep = 2 * kPi * amount;
    UiAffine::Point centre{cx, cy};
    UiAffine::Point from{cx, cy + hh};
    auto add = [&](UiAffine::Point p) { vertex(list, n.toWindow.apply(p.x, p.y), uvAt(n, uv, p.x, p.y), colour); };
    // Each step adds one triangle, up to the next stop or to the end of the sweep. Half of a
    // square sweeps 180 degrees: it passes the corners at 45 and 135, then ends at the middle of
    // the bottom edge, which makes three triangles.
    for (int k = 0; k < 5; ++k) {
        UiAffine::Point to = sweep >= stops[k] ? points[k] : edge(sweep);
        add(centre);
        add(from);
        add(to);
        from = to;
        if (sweep <= stops[k]) break;
    }
}

// Fills `lines_` with byte ranges of the text and their widths in pixels, for `addText` to align
// and draw. A `maxWidth` of 0 breaks at newlines only. There is at least one line in the result,
// and text that ends in a newline gets an empty last one.
void UiDrawBuilder::breakLines(const std::string& text, int px, float maxWidth) {
    lines_.clear();
    Line line;
    float width = 0;
    std::size_t lastSpace = std::string::npos;  // where the line may break
    float widthAtSpace = 0;
    char32_t prev = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = i;
        char32_t cp = nextCodePoint(text, i);
        if (cp == '\n') {
            line.end = at;
            line.width = width;
            lines_.push_back(line);
            line = Line{i, i, 0};
            width = 0;
            lastSpace = std::string::npos;
            prev = 0;
            continue;
        }
        const UiTextAtlas::Glyph* g = text_.glyph(px, cp);
        float advance = g ? static_cast<float>(g->advance) : 0;
        if (prev) advance += static_cast<float>(text_.kerning(px, prev, cp));
        // A space marks a place to break but does not itself cause a wrap. The width is noted
        // before the space is added, so a wrapped line is aligned by its words alone.
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        } else if (maxWidth > 0 && width + advance > maxWidth && lastSpace != std::string::npos) {
            // Wrap at the last space; a single word wider than the rectangle stays whole.
            line.end = lastSpace;
            line.width = widthAtSpace;
            lines_.push_back(line);
            line = Line{lastSpace + 1, lastSpace + 1, 0};
            // Goes back to the start of the word that did not fit and measures it again on the new
            // line, without kerning against the space. With letters 10 wide, a space 5 wide and a
            // limit of 40, "AB CD" reaches 45 at D, so the first line is "AB" with width 20 and
            // reading resumes at C. Clearing `lastSpace` stops the same space from being used
            // twice.
            i = lastSpace + 1;
            width = 0;
            lastSpace = std::string::npos;
            prev = 0;
            continue;
        }
        width += advance;
        prev = cp;
    }
    line.end = text.size();
    line.width = width;
    lines_.push_back(line);
}

// A face that is not see-through hides the words drawn before it inside its rectangle: a panel over
// the whole canvas everything of the canvas drawn earlier, a page the page it opened over. Only
// large faces count (a tenth of the canvas or more), so a button's face never hides its neighbours.
void UiDrawBuilder::findCovered() {
    const auto& nodes = layout_->nodes();
    covered_.assign(nodes.size(), 0);
    auto bounds = [](const UiNode& n, float& x0, float& y0, float& x1, float& y1) {
        auto c = n.corners();
        x0 = x1 = c[0].x, y0 = y1 = c[0].y;
        for (const auto& q : c)
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    };
    for (std::size_t p = nodes.size(); p-- > 0;) {
        const UiNode& face = nodes[p];
        // Opacity is judged by the image's own colour, without the button tint, and half opaque is
        // enough. A face showing a camera's picture hides no words.
        if (!face.image || face.image->colour.a < 0.5f || !face.image->cameraTarget.empty()) continue;
        const UiCanvasFit& fit = layout_->canvasFit(face.canvas);
        // On a canvas of 1000 by 500 the limit is 50000, so a face of 300 by 200 counts and one of
        // 200 by 200 does not.
        if (std::fabs(face.width * face.height) < 0.1f * fit.width * fit.height) continue;
        float fx0, fy0, fx1, fy1;
        bounds(face, fx0, fy0, fx1, fy1);
        const float slack = 1;
        // Looks only at nodes drawn before the face and stops at the first one of another canvas,
        // so it relies on a canvas's nodes lying next to each other in the list.
        for (std::size_t i = p; i-- > 0 && nodes[i].canvas == face.canvas;) {
            const UiNode& n = nodes[i];
            // A label whose range up to `end` takes in the face stays visible: a label at 5 with
            // `end` 9 is not hidden by a face at 7, but can be by one at 9.
            if (!n.text || covered_[i] || n.end > static_cast<int>(p)) continue;
            float x0, y0, x1, y1;
            bounds(n, x0, y0, x1, y1);
            // The label's whole rectangle has to lie inside the face, give or take a pixel for
            // rounding; one that sticks out further is drawn in full.
            if (x0 >= fx0 - slack && y0 >= fy0 - slack && x1 <= fx1 + slack && y1 <= fy1 + slack) covered_[i] = 1;
        }
    }
}

void UiDrawBuilder::addText(UiDrawList& list, const UiNode& n) {
    const Text& t = *n.text;
    if (t.text.empty() || t.colour.a <= 0 || !text_.ready()) return;
    float k = n.toWindow.pixelScale();
    // Written this way round it turns away NaN as well as zero and negative scales; `local`
    // divides by k.
    if (!(k > 0)) return;
    useTexture(list, 0);
    int px = UiTextAtlas::pixelSize(static_cast<float>(t.fontSize) * k);
    const UiTextAtlas::Metrics& m = text_.metrics(px);
    float boxW = std::fabs(n.width) * k, boxH = std::fabs(n.height) * k;
    breakLines(t.text, px, boxW);
    // The last line counts with its full height, the others with the line skip. Three lines with
    // skip 20 and height 24 make 64; in a box 100 high the block starts at 36 for bottom alignment
    // and 18 for middle. A block taller than its box gets a negative start there and spills over
    // the top.
    float block = static_cast<float>((static_cast<int>(lines_.size()) - 1) * m.lineSkip + m.height);
    float top = bottomAligned(t.alignment) ? boxH - block : verticallyCentred(t.alignment) ? (boxH - block) / 2 : 0;
    // Upright text lands on whole pixels, so glyphs stay as sharp as they were rasterised.
    const UiAffine& a = n.toWindow;
    bool snap = a.axisAligned() && a.a > 0 && a.d < 0;
    // The node's index comes from its address, so `n` must be an element of the layout's own list
    // and not a copy. The bounds start inside out, so the first glyph corner sets all four.
    Ink ink{static_cast<int>(&n - layout_->nodes().data()), 1e9f, 1e9f, -1e9f, -1e9f};
    // From pixels of the box (origin its top-left, y down) to the node's frame.
    auto local = [&](float bx, float by) { return UiAffine::Point{n.left + bx / k, n.bottom + n.height - by / k}; };
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        float x = rightAligned(t.alignment)          ? boxW - line.width
                  : horizontallyCentred(t.alignment) ? (boxW - line.width) / 2
                                                     : 0;
        float y = top + static_cast<float>(li) * static_cast<float>(m.lineSkip);
        if (snap) {
            // Snap the line's origin in window pixels; glyph offsets are whole pixels already.
            UiAffine::Point w = a.apply(local(x, y).x, local(x, y).y);
            // Box pixels and window pixels have the same size, so the rounding error can be added
            // straight to the position: a line landing at 100.3 moves left by 0.3.
            x += std::round(w.x) - w.x;
            y += std::round(w.y) - w.y;
        }
        char32_t prev = 0;
        std::size_t i = line.begin;
        while (i < line.end) {
            char32_t cp = nextCodePoint(t.text, i);
            const UiTextAtlas::Glyph* g = text_.glyph(px, cp);
            // The rest of this line is left out when a glyph cannot be had. If a full atlas is the
            // reason, `build` draws the frame again after its reset.
            if (!g) break;
            if (prev) x += static_cast<float>(text_.kerning(px, prev, cp));
            prev = cp;
            // Glyphs without pixels, such as a space, add no quad but still move x on by their
            // advance below.
            if (g->w > 0) {
                float gx0 = x + static_cast<float>(g->offsetX), gy0 = y + static_cast<float>(g->offsetY);
                float gx1 = gx0 + static_cast<float>(g->w), gy1 = gy0 + static_cast<float>(g->h);
                UiAffine::Point tl = local(gx0, gy0), br = local(gx1, gy1);
                UiAffine::Point p0 = a.apply(tl.x, br.y), p1 = a.apply(tl.x, tl.y), p2 = a.apply(br.x, tl.y),
                                p3 = a.apply(br.x, br.y);
                float u0 = static_cast<float>(g->x), v0 = static_cast<float>(g->y);
                float u1 = u0 + static_cast<float>(g->w), v1 = v0 + static_cast<float>(g->h);
                vertex(list, p0, {u0, v1}, t.colour);
                vertex(list, p1, {u0, v0}, t.colour);
                vertex(list, p2, {u1, v0}, t.colour);
                vertex(list, p0, {u0, v1}, t.colour);
                vertex(list, p2, {u1, v0}, t.colour);
                vertex(list, p3, {u1, v1}, t.colour);
                for (UiAffine::Point q : {p0, p1, p2, p3}) {
                    ink.x0 = std::min(ink.x0, q.x), ink.y0 = std::min(ink.y0, q.y);
                    ink.x1 = std::max(ink.x1, q.x), ink.y1 = std::max(ink.y1, q.y);
                }
            }
            x += static_cast<float>(g->advance);
        }
    }
    // A label that drew no glyphs still has its bounds inside out and is not recorded.
    if (ink.x1 > ink.x0) inks_.push_back(ink);
}

// Outlines the node's upright bounding box in window pixels, so a rotated button gets a straight
// frame around it. The strips lie outside the box and leave the button's face uncovered.
void UiDrawBuilder::addFocus(UiDrawList& list, const UiNode& n, float scale) {
    auto c = n.corners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The thickness follows the canvas scale in whole pixels, but is at least 2: scale 2 gives 6,
    // and scale 0.4 would round to 1 and gets 2.
    float t = std::max(2.0f, std::round(3 * scale));
    useTexture(list, UiBatch::kPlainColour);
    UvRect white = whiteUv();
    // The top and bottom strips include the corners and the side strips run only between them, so
    // the four do not overlap.
    addWindowRect(list, x0 - t, y0 - t, x1 + t, y0, white, kFocusColour);  // top
    addWindowRect(list, x0 - t, y1, x1 + t, y1 + t, white, kFocusColour);  // bottom
    addWindowRect(list, x0 - t, y0, x0, y1, white, kFocusColour);          // left
    addWindowRect(list, x1, y0, x1 + t, y1, white, kFocusColour);          // right
}
