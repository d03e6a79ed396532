// Fill amounts stay within 0..1 whichever way they are written.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"

TEST(Image, FillAmountIsClampedToZeroOne) {
    Engine engine;
    auto& image = engine.createObject("Bar").addComponent<Image>();
    const FieldInfo* field = image.classInfo().findField("fillAmount");
    ASSERT_TRUE(field);
    struct Case {
        float written, stored;
    } cases[] = {{1.5f, 1}, {-1, 0}, {0.25f, 0.25f}, {1, 1}, {0, 0}, {std::nanf(""), 0}, {INFINITY, 1}};
    for (const Case& c : cases) {
        image.setFillAmount(0.5f);
        image.setFillAmount(c.written);
        EXPECT_EQ(image.fillAmount(), c.stored) << "written " << c.written;
        // The scene and the console write through the same clamp.
        image.setFillAmount(0.5f);
        ASSERT_TRUE(field->set(&image, Value::of(c.written)).ok());
        EXPECT_EQ(image.fillAmount(), c.stored) << "written by name " << c.written;
    }
}
