// The message popup and the car's sticker designs.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "hud/PopUp.h"
#include "hud/Stickers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/Text.h"

// Exercises two small components without a HUD around them: a popup that fills its labels and
// whose button removes the whole object, and stickers that put one chosen design on the surfaces
// listed for a car.
TEST(PopUp, ShowsItsTextsAndItsButtonRemovesIt) {
    FreshRun run;
    Engine engine;
    auto& o = engine.createObject("PopUp");
    auto& popup = o.addComponent<PopUp>();
    popup.title_txt = Ref<Text>(&engine.createObject("Title", &o).addComponent<Text>());
    popup.msg_txt = Ref<Text>(&engine.createObject("Msg", &o).addComponent<Text>());
    popup.btn_txt = Ref<Text>(&engine.createObject("Btn", &o).addComponent<Text>());
    popup.InitPopUp("Oops", "No fuel", "OK", "ignored");
    EXPECT_EQ(popup.title_txt->text, "Oops");
    EXPECT_EQ(popup.msg_txt->text, "No fuel");
    EXPECT_EQ(popup.btn_txt->text, "OK");
    // The handle turns false once the object is gone, whereas the plain reference must not be used
    // after the frame below.
    Ref<SceneObject> ref(&o);
    popup.BackBtn();
    engine.runFrame();
    EXPECT_FALSE(ref);
}

TEST(Stickers, EverySurfaceTakesTheDesignAndAnUnknownDesignChangesNothing) {
    FreshRun run;
    Engine engine;
    auto& car = engine.createObject("Car");
    auto& stickers = car.addComponent<Stickers>();
    Material flames{.name = "Flames", .texture = "flames"};
    Material stripes{.name = "Stripes", .texture = "stripes"};
    // Designs are chosen by their position here: 0 is flames, 1 is stripes.
    stickers.matList = {flames, stripes};
    for (int i = 0; i < 3; ++i)
        stickers.stickersList.emplace_back(&engine.createObject("Decal", &car).addComponent<MeshRenderer>());
    // Not in the sticker list, so it must not be given a material of its own.
    auto& other = engine.createObject("OtherCar").addComponent<MeshRenderer>();

    stickers.StickersTexturesChange(0);
    for (const auto& s : stickers.stickersList) EXPECT_EQ(s->sharedMaterial().texture, "flames");
    stickers.StickersTexturesChange(1);
    for (const auto& s : stickers.stickersList) EXPECT_EQ(s->sharedMaterial().texture, "stripes");
    EXPECT_FALSE(other.hasOwnMaterial());

    LogCapture log;
    // One past the end and one before the start of the two designs: each is refused with one
    // error, and the stripes stay on.
    stickers.StickersTexturesChange(2);
    stickers.StickersTexturesChange(-1);
    for (const auto& s : stickers.stickersList) EXPECT_EQ(s->sharedMaterial().texture, "stripes");
    EXPECT_EQ(log.errorCount(), 2);
}
