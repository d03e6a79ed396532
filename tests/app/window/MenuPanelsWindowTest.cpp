// The menu's popups and locked choices as a player sees them: the free cash popup hiding the menu
// behind it, the lucky levels panel's Close button clear of the menu's buttons, and a gold lock on
// every level and colour still to be earned.
#include "WindowFixture.h"

#include "platform/core/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"

namespace {
// The padlock's gold, as the lock sprite paints it.
constexpr WindowFixture::Rgb kLockGold{225 / 255.0f, 190 / 255.0f, 60 / 255.0f};

class MenuPanelsWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clickSettleFrames = 30;
        ASSERT_NO_FATAL_FAILURE(openMainMenu());
    }
};
}  // namespace

TEST_F(MenuPanelsWindowTest, TheFreeCashPopupHidesTheMenuBehindIt) {
    const UiNode* daily = node("DailyBonusBtn", "ModePanel");
    ASSERT_TRUE(daily);
    const Box under = box(*daily);  // its face and label, before the popup covers them
    clickNamed("FreeCashBtn", "ModePanel");
    picture("free_cash");
    const UiNode* popup = node("FreeCash");
    const UiNode* pages = node("Pages", "FreeCash");
    ASSERT_TRUE(popup && popup->image && pages);
    // The part of the menu's button left of the popup's pages shows the backdrop alone: nothing of
    // the button's face or label reads through.
    const Box left{under.x0, under.y0, std::min(under.x1, box(*pages).x0), under.y1};
    ASSERT_GT(left.x1 - left.x0, 20);
    EXPECT_GT(share(left, rgb(popup->image->colour), 0.05f), 0.98f);
}

// Each page of the popup says what it says once, in its own box, over the page it opened from.
TEST_F(MenuPanelsWindowTest, EveryFreeCashPageKeepsItsWordsApart) {
    clickNamed("FreeCashBtn", "ModePanel");
    const struct {
        const char* page;
        const char* button;  // on the first page; none for the first page itself
    } pages[] = {{"MainPanel", nullptr}, {"TimerRewardPanel_timer_running", "Timer"},
                 {"VideoCashPanel", "Video"}, {"TapjoyPanel", "Offers"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        if (p.button) clickNamed(p.button, "MainPanel");
        frames(240, 1);  // the title typed out in full
        for (const char* size : {"16x9", "4x3"}) {
            host->window().resize(size[0] == '1' ? 1280 : 960, 720);
            frames(2, 1000);
            picture((std::string("free_cash_") + p.page + "_" + size).c_str());
            ASSERT_TRUE(node("Title", p.page));
            expectLettersApart(std::string(p.page) + " " + size);
        }
        if (p.button) clickNamed("Back", p.page);
    }
}

TEST_F(MenuPanelsWindowTest, TheLuckyLevelsCloseButtonIsClearOfTheMenusButtons) {
    std::vector<std::pair<std::string, Box>> menu;
    for (const UiNode& n : layout.nodes())
        if (n.button && n.object->activeInHierarchy() && n.object->parent() && n.object->parent()->name == "ModePanel")
            menu.emplace_back(n.object->name, box(n));
    ASSERT_GT(menu.size(), 8u);
    clickNamed("LuckyBtn", "ModePanel");
    picture("lucky_levels");
    const UiNode* close = node("Close", "LuckyLevel");
    ASSERT_TRUE(close && close->image);
    const UiAffine::Point c = close->centre();
    EXPECT_EQ(layout.nodes()[static_cast<std::size_t>(layout.handlerAt(c.x, c.y))].object, close->object);
    EXPECT_GT(share(box(*close, 6), rgb(close->image->colour)), 0.5f) << "its face";
    for (const auto& [name, b] : menu) EXPECT_FALSE(overlap(box(*close), b)) << "it lies over " << name;
    clickNamed("Close", "LuckyLevel");
    EXPECT_FALSE(node("Close", "LuckyLevel"));
}

TEST_F(MenuPanelsWindowTest, LockedLevelsShowALockAndOpenOnesTheirNumber) {
    clickNamed("Mode0", "ModePanel");
    clickNamed("Mission1", "MissionPanel");
    picture("level_selection");
    // A fresh run has the first level open and the rest locked.
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const UiNode* level = node("Level" + std::to_string(n), "LevelPanel");
        ASSERT_TRUE(level && level->button);
        // As a button that takes no press draws it: through its disabled tint.
        const Colour& tint = level->button->disabledTint;
        const float gold =
            share(box(*level), {kLockGold.r * tint.r, kLockGold.g * tint.g, kLockGold.b * tint.b}, 0.12f);
        if (n == 1) {
            EXPECT_LT(gold, 0.01f);
            EXPECT_TRUE(node("Unlocked", "Level1")) << "its number";
        } else {
            EXPECT_GT(gold, 0.05f) << "no lock on a locked level";
        }
    }
}

TEST_F(MenuPanelsWindowTest, LockedColoursShowAGoldLockOverTheirSwatch) {
    Prefs::current().setInt(PrefKeys::color(2), 1);  // one colour bought
    clickNamed("Mode1", "ModePanel");
    picture("showroom_colours");
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const std::string name = "Colour" + std::to_string(k);
        const UiNode* swatch = node(name, "VehicleScreen");
        ASSERT_TRUE(swatch && swatch->image);
        const Box b = box(*swatch);
        const float gold = share(b, kLockGold, 0.12f);
        if (k == 2) {
            EXPECT_FALSE(node("Buy", name));
            EXPECT_LT(gold, 0.01f);
            continue;
        }
        ASSERT_TRUE(node("Buy", name)) << "not shown as locked";
        EXPECT_GT(gold, 0.05f) << "the lock is not seen";
        // Dimmed, the colour still shows around the lock.
        EXPECT_GT(hueLikeness(pixel(b.x0 + 6, b.y0 + 6), rgb(swatch->image->colour)), 0.9f);
    }
}

// The first car, owned from the start: an Owned badge where the buy button would be, no price.
TEST_F(MenuPanelsWindowTest, TheShowroomMarksAnOwnedCar) {
    clickNamed("Mode1", "ModePanel");
    picture("showroom_owned");
    EXPECT_TRUE(drawn("Owned", "VehicleScreen"));
    EXPECT_FALSE(drawn("BuyBtn", "VehicleScreen"));
    EXPECT_FALSE(drawn("Price", "Stats0"));
    expectLettersApart("showroom owned");
}

// Every thumbnail's lock sits on its corner clear of the car's name, and the car on show, the one
// the game drives, says Selected under its name; a locked colour asked about is worn by the car.
TEST_F(MenuPanelsWindowTest, TheShowroomsThumbnailsKeepTheirNamesClear) {
    clickNamed("Mode1", "ModePanel");
    picture("showroom_thumbnails");
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const std::string thumb = "Thumb" + std::to_string(k);
        const UiNode* name = node("Name", thumb);
        ASSERT_TRUE(name);
        const UiNode* lock = node("Lock", thumb);
        const UiNode* selected = node("Selected", thumb);
        EXPECT_EQ(lock != nullptr, k != 0) << "only the first car is owned";
        EXPECT_EQ(selected != nullptr, k == 0) << "the first car is on show";
        if (lock) {
            EXPECT_FALSE(overlap(box(*lock), box(*name))) << "the lock covers the name";
        }
        if (selected) {
            EXPECT_FALSE(overlap(box(*selected), box(*name)));
        }
    }
    expectLettersApart("showroom thumbnails");
    EXPECT_TRUE(drawn("Selected", "Colour0")) << "the stored colour";
    clickNamed("Buy", "Colour4");
    picture("showroom_colour_preview");
}

// A free mode's loading panel is headed by the mode's name, with no level number.
TEST_F(MenuPanelsWindowTest, AFreeModesLoadingPanelIsHeadedByItsName) {
    clickNamed("Mode2", "ModePanel");
    clickNamed("ContinueBtn", "VehicleScreen");
    if (drawn("Close", "Interstitial")) clickNamed("Close", "Interstitial");
    picture("loading_offroad");
    EXPECT_TRUE(drawn("Mode2", "FreeMode"));
    EXPECT_FALSE(drawn("Heading", "LoadingPanel"));
    expectLettersApart("loading off-road");
}

// A level's objectives each read whole inside the description panel, the longest included.
TEST_F(MenuPanelsWindowTest, ALevelsObjectivesFitTheirPanel) {
    Prefs::current().setInt(PrefKeys::missionMode(1), 2);  // levels 1 and 2 open
    clickNamed("Mode0", "ModePanel");
    clickNamed("Mission1", "MissionPanel");
    clickNamed("Level2", "LevelPanel");
    frames(30, 1);  // the panel's slide in done
    picture("level2_objectives");
    const UiNode* panel = node("Description", "LevelPanel");
    ASSERT_TRUE(panel);
    int shown = 0;
    for (int k = 0; k < 5; ++k)
        if (const UiNode* objective = node("Objective" + std::to_string(k), "Description")) {
            ++shown;
            const Box b = box(*objective), p = box(*panel);
            EXPECT_TRUE(b.x0 >= p.x0 && b.x1 <= p.x1 && b.y0 >= p.y0 && b.y1 <= p.y1) << "objective " << k;
        }
    EXPECT_GT(shown, 1);
    expectLettersApart("level 2 objectives");
    // Each on one line: no objective's words wrap under themselves (the labels' font is 22 px).
    const UiDrawBuilder* ui = host->uiBuilder();
    ASSERT_TRUE(ui);
    for (const UiDrawBuilder::Ink& ink : ui->inks()) {
        const SceneObject* o = ui->layout().nodes()[static_cast<std::size_t>(ink.node)].object;
        if (o->parent() && o->parent()->name == "Description") {
            EXPECT_LT(ink.y1 - ink.y0, 22 * 1.5f * static_cast<float>(h) / 720) << o->name << " wraps";
        }
    }
}
