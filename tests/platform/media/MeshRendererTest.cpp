// Shared materials recolour every renderer that uses them; an own copy recolours one.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/media/MaterialLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/RenderSettings.h"

namespace {
// Checks when renderers share a material and when one goes its own way. Renderers set to the same
// library name read one material, so a change to it shows on all of them; calling material(), or
// writing a different colour through reflection, gives a renderer its own copy. The library is
// static, so the fixture empties it before and after each test and defines a white CarBody in
// between.
class MeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        MaterialLibrary::reset(true);
        Material body{"CarBody", Colour::white(), Colour::white(), "", false};
        MaterialLibrary::define(body);
    }
    void TearDown() override { MaterialLibrary::reset(true); }
    MeshRenderer& renderer(const char* name) {
        auto& r = engine.createObject(name).addComponent<MeshRenderer>();
        r.setSharedMaterial("CarBody");
        return r;
    }
    // Declared before engine, so it is constructed first and destroyed only after the engine has
    // gone.
    FreshRun run;
    Engine engine;
};
}  // namespace

TEST_F(MeshRendererTest, SharedMaterialRecoloursEverySharerOwnCopyOnlyOne) {
    MeshRenderer& body = renderer("Body");
    MeshRenderer& door = renderer("Door");
    MeshRenderer& other = renderer("OtherCar");

    body.sharedMaterial().colour = Colour::red();
    EXPECT_EQ(door.colour(), Colour::red());
    EXPECT_EQ(other.colour(), Colour::red());

    // Asking for material() is what makes the copy; sharedMaterial() above writes to the library's
    // material instead.
    other.material().colour = Colour::green();
    EXPECT_TRUE(other.hasOwnMaterial());
    EXPECT_EQ(other.colour(), Colour::green());
    EXPECT_EQ(body.colour(), Colour::red());
    body.sharedMaterial().colour = Colour::black();
    EXPECT_EQ(other.colour(), Colour::green());  // its copy no longer follows the shared one
    EXPECT_EQ(other.materialName(), "CarBody");

    // A restart undoes run-time changes to the shared materials.
    MaterialLibrary::reset();
    EXPECT_EQ(door.colour(), Colour::white());
}

TEST_F(MeshRendererTest, TemplateCopiesStayOnTheSharedMaterial) {
    MeshRenderer& original = renderer("Template");
    Ref<SceneObject> copy = Object::instantiate(original.object());
    ASSERT_TRUE(copy);
    Ref<MeshRenderer> copied = copy->getComponent<MeshRenderer>();
    ASSERT_TRUE(copied);
    // Had instantiating made an own copy, the recolour of the library's material below would not
    // reach it.
    EXPECT_FALSE(copied->hasOwnMaterial());
    MaterialLibrary::shared("CarBody").colour = Colour::red();
    EXPECT_EQ(copied->colour(), Colour::red());

    // Writing a different colour by name gives that renderer its own copy.
    const FieldInfo* colour = copied->classInfo().findField("colour");
    // The green goes into the new copy, so the original, still on the shared material, stays red.
    ASSERT_TRUE(colour->set(copied.get(), Value::of(Colour::green())).ok());
    EXPECT_TRUE(copied->hasOwnMaterial());
    EXPECT_EQ(original.colour(), Colour::red());
}

TEST_F(MeshRendererTest, MaterialFieldsNameLibraryMaterialsAndTheSkyStaticResets) {
    MaterialLibrary::define({"NightSky", {0, 0, 0.2f, 1}, {0.1f, 0.1f, 0.3f, 1}, "", false});
    const ClassInfo* settings = Reflect::find("RenderSettings");
    ASSERT_TRUE(settings);
    const FieldInfo* skybox = settings->findStaticField("skybox");
    ASSERT_TRUE(skybox);
    // The field is written with a name, which is looked up in the library: the horizon colour
    // checked next comes from the definition above. Reading the field gives the name back.
    ASSERT_TRUE(skybox->set(nullptr, Value::of("NightSky")).ok());
    EXPECT_EQ(RenderSettings::skybox.horizonColour, (Colour{0.1f, 0.1f, 0.3f, 1}));
    EXPECT_EQ(skybox->get(nullptr).s, "NightSky");

    Reflect::resetStatics();
    // The reset leaves a skybox with no name, not the last one set.
    EXPECT_EQ(RenderSettings::skybox.name, "");
    EXPECT_FALSE(RenderSettings::fog);
}
