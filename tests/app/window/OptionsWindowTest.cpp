// The options panel's window page as a player sees it: every control drawn on top where a click lands,
// none covering another, its labels readable, and a click on its volume buttons changing the value shown.
#include "WindowFixture.h"

#include "platform/core/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"

namespace {
// Opens the main menu, goes through its settings to the window page, and checks that page in three
// passes. The first pass takes the controls and asks the layout which node handles a press at each
// centre; the second takes the labels and measures their ink in the drawn pixels. Both collect
// named boxes into one list, which the third pass compares pair by pair. The clicks come last,
// since they change the values shown and finally leave the page.
class OptionsWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the menu is opened.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(openMainMenu());
    }
};
}  // namespace

TEST_F(OptionsWindowTest, TheWindowPageShowsEachControlApartAndReadable) {
    clickNamed("SettingsBtn", "");
    clickNamed("WindowBtn", "Options");
    picture("options_window");

    const char* controls[] = {"SizeBtn",         "FullscreenBtn",   "VolumeDown",        "VolumeUp",
                              "MusicVolumeDown", "MusicVolumeUp",   "EffectsVolumeDown", "EffectsVolumeUp",
                              "SensitivityDown", "SensitivityUp",   "DeadzoneDown",      "DeadzoneUp",
                              "BackBtn"};
    const char* labels[] = {"Title",
                            "SizeCaption",
                            "SizeValue",
                            "FullscreenCaption",
                            "VolumeCaption",
                            "VolumeValue",
                            "MusicVolumeCaption",
                            "MusicVolumeValue",
                            "EffectsVolumeCaption",
                            "EffectsVolumeValue",
                            "SensitivityCaption",
                            "SensitivityValue",
                            "DeadzoneCaption",
                            "DeadzoneValue"};
    // Names are kept beside the boxes so that a failed overlap can say which two items collide.
    std::vector<std::pair<std::string, Box>> placed;
    for (const char* name : controls) {
        SCOPED_TRACE(name);
        const UiNode* n = node(name, "Window");
        ASSERT_TRUE(n);
        layout.update(static_cast<float>(w), static_cast<float>(h));
        const UiAffine::Point c = n->centre();
        const int at = layout.handlerAt(c.x, c.y);
        // A negative result means no handler at that point; stopping here keeps it from being cast
        // to a huge index below.
        ASSERT_GE(at, 0) << "a click at its centre presses nothing";
        EXPECT_EQ(layout.nodes()[static_cast<std::size_t>(at)].object, n->object) << "something else lies over it";
        ASSERT_TRUE(n->image);
        // A labelled button's face fills most of it, its label taking the rest.
        if (n->image->sprite == "button") {
            EXPECT_GT(share(box(*n, 6), rgb(n->image->colour)), 0.5f) << "its face";
        }
        placed.emplace_back(name, box(*n));
    }
    for (const char* name : labels) {
        SCOPED_TRACE(name);
        const UiNode* n = node(name, "Window");
        ASSERT_TRUE(n && n->text);
        EXPECT_FALSE(n->text->text.empty());
        // The share of the box's pixels near the text colour is bounded on both sides: under 1%
        // means no visible letters, over 60% a filled area.
        const float ink = share(box(*n), rgb(n->text->colour), 0.25f);
        EXPECT_GT(ink, 0.01f) << "'" << n->text->text << "' is not drawn";
        EXPECT_LT(ink, 0.6f) << "'" << n->text->text << "' is a block, not text";
        placed.emplace_back(name, box(*n));
    }
    // Starting j at i + 1 tests each pair once and no box against itself: 13 controls and 14
    // labels make 351 pairs.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(overlap(placed[i].second, placed[j].second))
                << placed[i].first << " and " << placed[j].first << " overlap";

    // The page's own values, and a click on "-" of the volume shows the lower one.
    EXPECT_EQ(node("SizeValue", "Window")->text->text, "1280x720");
    EXPECT_EQ(node("VolumeValue", "Window")->text->text, "100%");
    clickNamed("VolumeDown", "Window");
    EXPECT_EQ(node("VolumeValue", "Window")->text->text, "90%");
    clickNamed("MusicVolumeDown", "Window");
    // Two clicks here against one for the effects give different results, 80% and 90%, so a button
    // wired to the wrong volume shows up.
    clickNamed("MusicVolumeDown", "Window");
    clickNamed("EffectsVolumeDown", "Window");
    EXPECT_EQ(node("MusicVolumeValue", "Window")->text->text, "80%");
    EXPECT_EQ(node("EffectsVolumeValue", "Window")->text->text, "90%");
    EXPECT_EQ(node("VolumeValue", "Window")->text->text, "90%") << "each volume on its own";
    picture("options_window_volumes");
    clickNamed("BackBtn", "Window");
    EXPECT_FALSE(node("SizeBtn", "Window")) << "the page closed";
    EXPECT_TRUE(node("WindowBtn", "Options")) << "back on the options";
}
