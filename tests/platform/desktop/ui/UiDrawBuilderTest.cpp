// The frame's UI triangles from a small canvas: quads where the layout puts them, bars cut by their
// fill, text inside its rectangle as aligned, tints and the focus outline, sprites from an asset root,
// images that show a camera's target, and steady frames that neither allocate nor touch the atlas.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Log.h"
#include "platform/desktop/ui/UiDrawBuilder.h"
#include "platform/media/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiPointer.h"

namespace {
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

Box boxOf(const UiDrawList& list, std::size_t first = 0, std::size_t count = SIZE_MAX) {
    Box b;
    for (std::size_t i = first; i < list.vertices.size() && i - first < count; ++i)
        b.add(list.vertices[i].x, list.vertices[i].y);
    return b;
}

float areaOf(const UiDrawList& list) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
        const UiVertex &a = list.vertices[i], &b = list.vertices[i + 1], &c = list.vertices[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

void expectBox(const Box& b, float x0, float y0, float x1, float y1, float eps = 1e-3f) {
    EXPECT_NEAR(b.x0, x0, eps);
    EXPECT_NEAR(b.y0, y0, eps);
    EXPECT_NEAR(b.x1, x1, eps);
    EXPECT_NEAR(b.y1, y1, eps);
}

Colour colourOf(const UiVertex& v) { return {v.r, v.g, v.b, v.a}; }

Image& image(UiFixture& ui, const char* name, Vec3 position, Vec3 size, Colour colour) {
    SceneObject& o = ui.widget(name, {0.5f, 0.5f, 0}, position, size);
    auto& im = o.addComponent<Image>();
    im.colour = colour;
    return im;
}

Text& label(UiFixture& ui, const char* text, Vec3 size, TextAlignment alignment, int fontSize = 26) {
    SceneObject& o = ui.widget("Label", {0.5f, 0.5f, 0}, {0, 0, 0}, size);
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.alignment = alignment;
    t.fontSize = fontSize;
    return t;
}
}  // namespace

TEST(UiDrawBuilder, ImagesBecomeQuadsOnTheirWindowRectangles) {
    UiFixture ui;
    image(ui, "Panel", {0, 0, 0}, {200, 100, 0}, {0.2f, 0.4f, 0.6f, 1});
    image(ui, "Invisible", {0, 0, 0}, {50, 50, 0}, {1, 1, 1, 0});  // catches touches, draws nothing
    image(ui, "Hidden", {0, 0, 0}, {50, 50, 0}, Colour::white()).object().setActive(false);
    UiDrawBuilder builder;
    UiDrawList list;

    builder.build(list, 1280, 720);
    ASSERT_EQ(list.vertices.size(), 6u);
    expectBox(boxOf(list), 540, 310, 740, 410);
    EXPECT_EQ(colourOf(list.vertices[0]), (Colour{0.2f, 0.4f, 0.6f, 1}));
    // Plain colour needs no texture, and would sample the atlas's white block under one.
    const UiAtlas& atlas = *list.atlas;
    int tx = static_cast<int>(list.vertices[0].u * static_cast<float>(atlas.width));
    int ty = static_cast<int>(list.vertices[0].v * static_cast<float>(atlas.height));
    EXPECT_EQ(atlas.rgba[(static_cast<std::size_t>(ty) * atlas.width + tx) * 4 + 3], 255);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, UiBatch::kPlainColour);
    EXPECT_EQ(list.batches[0].count, 6u);

    // Twice the window, twice the pixels; a wider one keeps the panel centred (Expand).
    builder.build(list, 2560, 1440);
    expectBox(boxOf(list), 1080, 620, 1480, 820);
    builder.build(list, 1920, 720);
    expectBox(boxOf(list), 860, 310, 1060, 410);
}

TEST(UiDrawBuilder, FillAmountsCutBarsFromTheirStart) {
    struct Case {
        FillDirection direction;
        float amount;
        Box want;  // for a 200 x 100 bar in the middle of the screen: x 540..740, y 310..410
    };
    const Case cases[] = {
        {FillDirection::LeftToRight, 0.25f, {540, 310, 590, 410}},
        {FillDirection::RightToLeft, 0.25f, {690, 310, 740, 410}},
        {FillDirection::BottomToTop, 0.25f, {540, 385, 740, 410}},
        {FillDirection::TopToBottom, 0.25f, {540, 310, 740, 335}},
        {FillDirection::LeftToRight, 1.0f, {540, 310, 740, 410}},
        {FillDirection::Radial, 0.25f, {640, 310, 740, 360}},  // twelve to three o'clock
        {FillDirection::Radial, 0.5f, {640, 310, 740, 410}},
        {FillDirection::Radial, 1.0f, {540, 310, 740, 410}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << static_cast<int>(c.direction) << " at " << c.amount);
        UiFixture ui;
        Image& bar = image(ui, "Bar", {0, 0, 0}, {200, 100, 0}, Colour::green());
        bar.fillDirection = c.direction;
        bar.setFillAmount(c.amount);
        UiDrawBuilder builder;
        UiDrawList list;
        builder.build(list, 1280, 720);
        expectBox(boxOf(list), c.want.x0, c.want.y0, c.want.x1, c.want.y1);
        EXPECT_NEAR(areaOf(list), (c.want.x1 - c.want.x0) * (c.want.y1 - c.want.y0), 1e-2f);  // filled solid
        bar.setFillAmount(0);
        builder.build(list, 1280, 720);
        EXPECT_TRUE(list.vertices.empty());
    }
    // A radial fill on a square sweeps an area in proportion at the eighths.
    UiFixture ui;
    Image& dial = image(ui, "Dial", {0, 0, 0}, {100, 100, 0}, Colour::white());
    dial.fillDirection = FillDirection::Radial;
    UiDrawBuilder builder;
    UiDrawList list;
    for (float amount : {0.125f, 0.375f, 0.625f, 0.875f}) {
        dial.setFillAmount(amount);
        builder.build(list, 1280, 720);
        EXPECT_NEAR(areaOf(list), 10000 * amount, 1e-1f) << amount;
    }
}

TEST(UiDrawBuilder, TextSitsInsideItsRectangleAsAligned) {
    UiFixture ui;
    UiDrawBuilder builder;
    ASSERT_TRUE(builder.textReady()) << "the DejaVu font (fonts-dejavu-core) is missing";
    UiDrawList list;
    // A 220 x 88 rectangle in the middle: x 530..750, y 316..404.
    Text& t = label(ui, "Resume", {220, 88, 0}, TextAlignment::MiddleCenter);

    builder.build(list, 1280, 720);
    EXPECT_EQ(list.vertices.size(), 6u * 6);  // a quad a letter
    Box b = boxOf(list);
    EXPECT_NEAR((b.x0 + b.x1) / 2, 640, 2);
    EXPECT_NEAR((b.y0 + b.y1) / 2, 360, 4);
    EXPECT_GT(b.x1 - b.x0, 60);
    EXPECT_EQ(b.x0, std::round(b.x0));  // upright text lands on whole pixels
    // The glyphs' texels are ink.
    const UiAtlas& atlas = *list.atlas;
    bool ink = false;
    for (int y = static_cast<int>(list.vertices[1].v * atlas.height); y < list.vertices[0].v * atlas.height; ++y)
        for (int x = static_cast<int>(list.vertices[0].u * atlas.width); x < list.vertices[2].u * atlas.width; ++x)
            ink = ink || atlas.rgba[(static_cast<std::size_t>(y) * atlas.width + x) * 4 + 3] > 128;
    EXPECT_TRUE(ink);

    struct Case {
        TextAlignment alignment;
        int side;  // which edge the ink keeps to: 0 left, 1 right, 2 top, 3 bottom
    };
    for (Case c : {Case{TextAlignment::MiddleLeft, 0}, Case{TextAlignment::MiddleRight, 1},
                   Case{TextAlignment::UpperCenter, 2}, Case{TextAlignment::LowerCenter, 3}}) {
        t.alignment = c.alignment;
        builder.build(list, 1280, 720);
        Box a = boxOf(list);
        float gap[] = {a.x0 - 530, 750 - a.x1, a.y0 - 316, 404 - a.y1};
        EXPECT_GE(gap[c.side], -1) << static_cast<int>(c.alignment);
        EXPECT_LT(gap[c.side], 12) << static_cast<int>(c.alignment);
    }

    // Longer text wraps at the rectangle's width into lines that stay inside it; a newline breaks too.
    t.alignment = TextAlignment::UpperLeft;
    t.text = "Green rings along the route pay a bonus";
    builder.build(list, 1280, 720);
    Box wrapped = boxOf(list);
    EXPECT_GE(wrapped.x0, 530);
    EXPECT_LE(wrapped.x1, 750);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * 26);  // more than one line
    EXPECT_GE(wrapped.y0, 316);
    t.text = "Level\nComplete";
    builder.build(list, 1280, 720);
    EXPECT_EQ(list.vertices.size(), 6u * 13);
    EXPECT_GT(boxOf(list).y1 - boxOf(list).y0, 40);

    // Scaled with the window, it is drawn at the larger size, not stretched.
    t.text = "Resume";
    t.alignment = TextAlignment::MiddleCenter;
    builder.build(list, 2560, 1440);
    Box big = boxOf(list);
    EXPECT_NEAR(big.x1 - big.x0, 2 * (b.x1 - b.x0), 6);
    EXPECT_NEAR((big.x0 + big.x1) / 2, 1280, 3);
}

TEST(UiDrawBuilder, PlainQuadsAndTextTakeTurnsInDrawOrder) {
    UiFixture ui;
    image(ui, "Back", {0, 0, 0}, {200, 100, 0}, Colour::white());
    label(ui, "Hi", {200, 100, 0}, TextAlignment::MiddleCenter);
    image(ui, "Front", {0, 0, 0}, {20, 20, 0}, Colour::red());
    image(ui, "Front2", {30, 0, 0}, {20, 20, 0}, Colour::red());
    UiDrawBuilder builder;
    ASSERT_TRUE(builder.textReady()) << "the DejaVu font (fonts-dejavu-core) is missing";
    UiDrawList list;

    builder.build(list, 1280, 720);
    // The label over the back panel, the two front quads over the label, in one batch.
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].texture, UiBatch::kPlainColour);
    EXPECT_EQ(list.batches[0].count, 6u);
    EXPECT_EQ(list.batches[1].texture, 0);
    EXPECT_EQ(list.batches[1].count, 12u);
    EXPECT_EQ(list.batches[2].texture, UiBatch::kPlainColour);
    EXPECT_EQ(list.batches[2].count, 12u);
}

TEST(UiDrawBuilder, ButtonsTintWhenPressedOrLockedAndTheFocusIsOutlined) {
    UiFixture ui;
    Button& ok = ui.button("Ok", {0.5f, 0.5f, 0}, {0, 0, 0}, {200, 100, 0});
    HoldButton& gas = ui.hold("Gas", {1, 0, 0}, {-90, 120, 0}, {120, 170, 0});
    ok.object().getComponent<Image>()->colour = {1, 0.5f, 1, 1};
    UiDrawBuilder builder;
    UiDrawList list;
    auto okColour = [&] {
        builder.build(list, 1280, 720);
        return colourOf(list.vertices[0]);
    };
    EXPECT_EQ(okColour(), (Colour{1, 0.5f, 1, 1}));
    UiPointer::down(1, 640, 360);
    EXPECT_EQ(okColour(), (Colour{0.78f, 0.39f, 0.78f, 1}));
    UiPointer::move(1, 10, 10);  // slid off: it shows at rest
    EXPECT_EQ(okColour(), (Colour{1, 0.5f, 1, 1}));
    UiPointer::cancel(1);
    ok.interactable = false;
    EXPECT_EQ(okColour(), (Colour{0.78f, 0.39f, 0.78f, 0.5f}));
    ok.interactable = true;

    builder.build(list, 1280, 720);
    EXPECT_EQ(colourOf(list.vertices[6]), Colour::white());
    gas.pressDown();
    builder.build(list, 1280, 720);
    EXPECT_EQ(colourOf(list.vertices[6]), gas.pressedTint);
    gas.release();

    // With the pedal hidden, a key puts the focus on the button: an outline round it, drawn last.
    gas.object().setActive(false);
    builder.build(list, 1280, 720);
    ASSERT_EQ(list.vertices.size(), 6u);
    ASSERT_TRUE(UiNavigator::key("Down"));
    builder.build(list, 1280, 720);
    ASSERT_EQ(list.vertices.size(), 6u + 4 * 6);
    EXPECT_EQ(colourOf(list.vertices[6]), UiDrawBuilder::kFocusColour);
    expectBox(boxOf(list, 6), 537, 307, 743, 413);
}

TEST(UiDrawBuilder, TheHouseAdsDrawOverTheGameWithTheirCloseButtonAndLabels) {
    UiFixture ui;
    ui.panel("Game", {1, 0, 0, 1});
    AdNetwork::init("key");
    AdNetwork::loadInterstitial();
    ui.engine.runFrames(60);
    AdNetwork::showInterstitial();
    UiDrawBuilder builder;
    ASSERT_TRUE(builder.textReady()) << "the DejaVu font (fonts-dejavu-core) is missing";
    UiDrawList list;
    builder.build(list, 1280, 720);
    ASSERT_GT(list.vertices.size(), 12u);
    EXPECT_EQ(colourOf(list.vertices[0]), (Colour{1, 0, 0, 1}));  // the game first, under the ad
    expectBox(boxOf(list, 6, 6), 0, 0, 1280, 720);                // the ad's backdrop over all of it
    // The close button in the top-right corner, and its label's glyphs on it, drawn after the backdrop.
    Box close;
    for (std::size_t i = 12; i < list.vertices.size(); ++i)
        if (list.vertices[i].x > 1100 && list.vertices[i].y < 200) close.add(list.vertices[i].x, list.vertices[i].y);
    expectBox(close, 1168, 16, 1264, 112);
    EXPECT_GT(list.vertices.size(), 12u + 6 + 6 * 3);  // and text: title, body, the X

    AdNetwork::closeInterstitial();
    builder.build(list, 1280, 720);
    EXPECT_EQ(list.vertices.size(), 6u);
}

TEST(UiDrawBuilder, SpritesComeFromTheAssetRootsAndMissingOnesDrawTheirColour) {
    std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "curbside_ui_sprites";
    std::filesystem::create_directories(root / "ui");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(SDL_SaveBMP(s, (root / "ui" / "arrow_left.bmp").string().c_str()), 0);
    SDL_FreeSurface(s);
    SceneManager::addAssetRoot(root);
    std::vector<std::string> errors;
    int sink = Log::addSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });

    UiFixture ui;
    image(ui, "Arrow", {0, 0, 0}, {80, 40, 0}, Colour::white()).sprite = "arrow_left";
    image(ui, "Pedal", {0, 0, 0}, {80, 40, 0}, Colour::green()).sprite = "no_such_picture";
    image(ui, "Sneaky", {0, 0, 0}, {80, 40, 0}, Colour::green()).sprite = "../../etc/passwd";
    UiDrawBuilder builder;
    UiDrawList list;
    builder.build(list, 1280, 720);
    ASSERT_EQ(list.vertices.size(), 18u);
    const UiAtlas& atlas = *list.atlas;
    // The arrow's quad covers the sprite's 8 x 4 texels, which are red.
    float du = (list.vertices[2].u - list.vertices[0].u) * static_cast<float>(atlas.width);
    float dv = (list.vertices[0].v - list.vertices[1].v) * static_cast<float>(atlas.height);
    EXPECT_NEAR(du, 8, 1e-3f);
    EXPECT_NEAR(dv, 4, 1e-3f);
    int tx = static_cast<int>(list.vertices[1].u * static_cast<float>(atlas.width)) + 1;
    int ty = static_cast<int>(list.vertices[1].v * static_cast<float>(atlas.height)) + 1;
    const std::uint8_t* texel = &atlas.rgba[(static_cast<std::size_t>(ty) * atlas.width + tx) * 4];
    EXPECT_EQ(texel[0], 255);
    EXPECT_EQ(texel[1], 0);
    // The others are plain green, needing no texture.
    for (std::size_t v : {6u, 12u}) {
        EXPECT_EQ(colourOf(list.vertices[v]), Colour::green());
        EXPECT_NEAR(list.vertices[v].u * atlas.width, UiAtlasPacker::kWhiteX, 1e-3f);
    }
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, 0);
    EXPECT_EQ(list.batches[0].count, 6u);
    EXPECT_EQ(list.batches[1].texture, UiBatch::kPlainColour);
    EXPECT_EQ(list.batches[1].count, 12u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a sprite name"), std::string::npos);
    // Asked again next frame, nothing is looked up or said again.
    builder.build(list, 1280, 720);
    EXPECT_EQ(errors.size(), 1u);

    Log::removeSink(sink);
    SceneManager::clearExtraAssetRoots();
    std::filesystem::remove_all(root);
}

TEST(UiDrawBuilder, SteadyFramesAllocateNothingAndLeaveTheAtlasAlone) {
    UiFixture ui;
    image(ui, "Panel", {0, 0, 0}, {400, 300, 0}, {0, 0, 0, 0.7f});
    ui.button("Ok", {0.5f, 0.5f, 0}, {0, -100, 0}, {220, 88, 0});
    label(ui, "Level Complete: $150", {600, 80, 0}, TextAlignment::MiddleCenter, 40);
    UiDrawBuilder builder;
    UiDrawList list;
    builder.build(list, 1280, 720);
    const UiVertex* vertices = list.vertices.data();
    std::size_t capacity = list.vertices.capacity();
    std::uint64_t version = list.atlas->version;
    for (int frame = 0; frame < 3; ++frame) builder.build(list, 1280, 720);
    EXPECT_EQ(list.vertices.data(), vertices);
    EXPECT_EQ(list.vertices.capacity(), capacity);
    EXPECT_EQ(list.atlas->version, version);
}

TEST(UiDrawBuilder, AFullAtlasStartsOverAndTheFrameStillDrawsEveryGlyph) {
    // Huge text at a new size each frame: the atlas fills within a few frames and starts over.
    UiFixture ui;
    label(ui, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {1280, 720, 0}, TextAlignment::UpperLeft, 200);
    UiDrawBuilder builder;
    UiDrawList list;
    int previousHeight = 0;
    bool startedOver = false;
    for (int frame = 0; frame < 10; ++frame) {
        int w = 1280 + frame * 32;  // 200, 205 ... 245 pixels high
        builder.build(list, w, w * 9 / 16);
        const UiAtlas& atlas = *list.atlas;
        startedOver = startedOver || atlas.height < previousHeight;
        previousHeight = atlas.height;
        ASSERT_EQ(list.vertices.size(), 26u * 6) << "frame " << frame;
        // Every glyph's texels are its ink, not a stale placement's.
        for (std::size_t q = 0; q < list.vertices.size(); q += 6) {
            int gx0 = static_cast<int>(list.vertices[q + 1].u * atlas.width);
            int gy0 = static_cast<int>(list.vertices[q + 1].v * atlas.height);
            int gx1 = static_cast<int>(list.vertices[q + 2].u * atlas.width);
            int gy1 = static_cast<int>(list.vertices[q].v * atlas.height);
            int ink = 0;
            for (int y = gy0; y < gy1; ++y)
                for (int x = gx0; x < gx1; ++x)
                    ink += atlas.rgba[(static_cast<std::size_t>(y) * atlas.width + x) * 4 + 3] > 128;
            EXPECT_GT(ink, (gx1 - gx0) * (gy1 - gy0) / 10) << "frame " << frame << " glyph " << q / 6;
        }
    }
    EXPECT_TRUE(startedOver);
}

TEST(UiDrawBuilder, AnImageOfACameraTargetDrawsFromThatCamerasTexture) {
    UiFixture ui;
    Image& map = image(ui, "MiniMap", {0, 0, 0}, {200, 100, 0}, Colour::white());
    map.cameraTarget = "Minimap";
    map.sprite = "pump";  // the target wins over a sprite
    image(ui, "Over", {0, 0, 0}, {20, 20, 0}, Colour::red());
    UiDrawBuilder builder;
    UiDrawList list;

    builder.build(list, 1280, 720);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, Camera::targetId("Minimap"));
    EXPECT_NE(list.batches[0].texture, 0);
    EXPECT_EQ(list.batches[0].count, 6u);
    Box uv;
    for (std::uint32_t i = 0; i < 6; ++i) uv.add(list.vertices[i].u, list.vertices[i].v);
    expectBox(uv, 0, 0, 1, 1);
    expectBox(boxOf(list, 0, 6), 540, 310, 740, 410);
    EXPECT_EQ(list.batches[1].texture, UiBatch::kPlainColour);
    EXPECT_EQ(Camera::targetId(""), 0);
}

TEST(UiDrawBuilder, ABlackDimOverTheWholeWindowShadesWhatIsUnderItInsteadOfBeingDrawn) {
    struct Case {
        const char* what;
        Vec3 size;
        Colour colour;
        bool folds;
    };
    const Case cases[] = {
        {"a dim over the whole window", {1280, 720, 0}, {0, 0, 0, 0.7f}, true},
        {"a dim larger than the window", {4000, 4000, 0}, {0, 0, 0, 0.7f}, true},
        {"a card over part of it", {1200, 720, 0}, {0, 0, 0, 0.7f}, false},
        {"a coloured backdrop", {1280, 720, 0}, {0.05f, 0.08f, 0.16f, 0.9f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        image(ui, "Under", {0, 0, 0}, {200, 100, 0}, {0.2f, 0.4f, 0.6f, 1});
        Image& dim = image(ui, "Dim", {0, 0, 0}, c.size, c.colour);
        image(ui, "Over", {0, 0, 0}, {100, 50, 0}, {1, 1, 1, 1});
        UiDrawBuilder builder;
        UiDrawList list;
        builder.build(list, 1280, 720);
        if (!c.folds) {
            EXPECT_EQ(list.vertices.size(), 18u);
            EXPECT_EQ(list.shade, 1.0f);
            EXPECT_EQ(colourOf(list.vertices[0]), (Colour{0.2f, 0.4f, 0.6f, 1}));
            continue;
        }
        // The picture blended over the scene and the dim over both is what the scene and the
        // picture under the dim give darkened by 0.3, the picture over it as it is.
        ASSERT_EQ(list.vertices.size(), 12u);
        EXPECT_NEAR(list.shade, 0.3f, 1e-6f);
        const Colour under = colourOf(list.vertices[0]);
        EXPECT_NEAR(under.r, 0.06f, 1e-6f);
        EXPECT_NEAR(under.g, 0.12f, 1e-6f);
        EXPECT_NEAR(under.b, 0.18f, 1e-6f);
        EXPECT_EQ(under.a, 1.0f);
        EXPECT_EQ(colourOf(list.vertices[6]), Colour::white());
        // Two dims multiply; the next frame starts unshaded.
        Image& stacked = image(ui, "Stacked", {0, 0, 0}, {1280, 720, 0}, {0, 0, 0, 0.5f});
        builder.build(list, 1280, 720);
        EXPECT_NEAR(list.shade, 0.15f, 1e-6f);
        EXPECT_NEAR(list.vertices[6].r, 0.5f, 1e-6f);
        dim.object().setActive(false);
        stacked.object().setActive(false);
        builder.build(list, 1280, 720);
        EXPECT_EQ(list.shade, 1.0f);
        EXPECT_EQ(colourOf(list.vertices[0]), (Colour{0.2f, 0.4f, 0.6f, 1}));
    }
}
