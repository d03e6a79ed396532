// The registry: fields and handlers by name, inheritance, statics and their reset, overloads by
// argument count, secret fields, and actions that hold their target weakly.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace {
// Registers two small panel classes, one derived from the other, and then reaches their members
// through the registry by name instead of through C++. Values travel as Value objects: coerceValue
// turns a loose value into the field's type, set writes it, and a handler or static operation
// found by name and argument count is called with a list of them. The panels' statics are shared
// by the whole process, so tests that depend on them set them first or reset them through the
// registry.
enum class Mode { Career = 0, Free = 1, Offroad = 2 };

class BasePanel : public Behaviour {
public:
    static inline int openCalls = 0;  // kept outside the panels, so it can be read once they are gone
    int opened = 0;
    void Open() {
        ++opened;
        ++openCalls;
    }
};
class ShopPanel : public BasePanel {
public:
    static inline int Visits = 3;
    static inline Ref<ShopPanel> instance;
    static inline Mode mode = Mode::Career;
    static int Twice(int x) { return 2 * x; }
    // Starts with three entries, so finding it empty shows that clearCache has run.
    static inline std::vector<int> cache{1, 2, 3};  // not a field: reset by a hook
    static void clearCache() { cache.clear(); }
    std::string title = "Shop";
    std::string appKey;
    Mode shown = Mode::Free;
    std::vector<float> prices;
    int last = 0;
    float lastF = 0;
    // Stores -1, a value the one-argument overload is not given here, so the result tells which of
    // the two ran.
    void Buy() { last = -1; }
    void Buy(int n) { last = n; }
    void Price(int n, float f) {
        last = n;
        lastF = f;
    }
    int Count() const { return static_cast<int>(prices.size()); }
};
}  // namespace

REGISTER_CLASS(BasePanel, Behaviour) {
    c.field("opened", &BasePanel::opened);
    c.handler("Open", &BasePanel::Open);
}
REGISTER_CLASS(ShopPanel, BasePanel) {
    // The names given here are what lets text such as "Offroad" be turned into a Mode; a name
    // outside this list is refused.
    Reflect::defineEnum<Mode>("ReflectTest::Mode", {{"Career", 0}, {"Free", 1}, {"Offroad", 2}});
    c.field("title", &ShopPanel::title);
    c.secretField("appKey", &ShopPanel::appKey);
    c.field("shown", &ShopPanel::shown);
    c.field("prices", &ShopPanel::prices);
    // Buy is overloaded, so its address is ambiguous until the cast picks one signature. Both go
    // in under the same name and are told apart later by argument count.
    c.handler("Buy", static_cast<void (ShopPanel::*)()>(&ShopPanel::Buy));
    c.handler("Buy", static_cast<void (ShopPanel::*)(int)>(&ShopPanel::Buy));
    c.handler("Price", &ShopPanel::Price);
    c.handler("Count", &ShopPanel::Count);
    c.staticField("Visits", &ShopPanel::Visits);
    c.staticField("instance", &ShopPanel::instance);
    c.staticField("mode", &ShopPanel::mode);
    c.staticOp("Twice", &ShopPanel::Twice);
    c.onAppStart(&ShopPanel::clearCache);
}

TEST(Reflect, FieldsAndHandlersByNameIncludingInheritedOnes) {
    Engine engine;
    auto& shop = engine.createObject("Shop").addComponent<ShopPanel>();
    const ClassInfo& cls = shop.classInfo();
    EXPECT_EQ(cls.name, "ShopPanel");
    ASSERT_TRUE(cls.base);
    EXPECT_EQ(cls.base->name, "BasePanel");

    const FieldInfo* opened = cls.findField("opened");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->set(&shop, Value::of(4)).ok());
    EXPECT_EQ(shop.opened, 4);
    EXPECT_TRUE(cls.findField("enabled"));  // from Behaviour

    // The handler was registered on BasePanel but is found through ShopPanel, and it takes the 4
    // just written to 5.
    cls.findHandler("Open", 0)->call(&shop, {});
    EXPECT_EQ(shop.opened, 5);

    // Enums by name or number; lists; a float field takes an int.
    Result<Value> shown = coerceValue(*cls.findField("shown")->type, Value::of("Offroad"));
    ASSERT_TRUE(shown.ok()) << shown.why();
    ASSERT_TRUE(cls.findField("shown")->set(&shop, *shown).ok());
    EXPECT_EQ(shop.shown, Mode::Offroad);
    EXPECT_FALSE(coerceValue(*cls.findField("shown")->type, Value::of("Nope")).ok());
    // The list mixes an int and a float on purpose: each element is converted to the field's
    // element type, so 1 arrives as 1.0f.
    Result<Value> prices = coerceValue(*cls.findField("prices")->type, Value::ofList({Value::of(1), Value::of(2.5f)}));
    ASSERT_TRUE(prices.ok()) << prices.why();
    ASSERT_TRUE(cls.findField("prices")->set(&shop, *prices).ok());
    EXPECT_EQ(shop.prices, (std::vector<float>{1.0f, 2.5f}));
    // Without coerceValue in between, set does not turn a number into text; it reports a failure.
    EXPECT_FALSE(cls.findField("title")->set(&shop, Value::of(3)).ok());
}

TEST(Reflect, OverloadsAreChosenByArgumentCountAndResultsComeBack) {
    Engine engine;
    auto& shop = engine.createObject("Shop").addComponent<ShopPanel>();
    const ClassInfo& cls = shop.classInfo();
    EXPECT_EQ(cls.handlersNamed("Buy").size(), 2u);
    cls.findHandler("Buy", 0)->call(&shop, {});
    EXPECT_EQ(shop.last, -1);
    std::vector<Value> one{Value::of(9)};
    cls.findHandler("Buy", 1)->call(&shop, one);
    EXPECT_EQ(shop.last, 9);
    std::vector<Value> two{Value::of(2), Value::of(0.5f)};
    cls.findHandler("Price", 2)->call(&shop, two);
    EXPECT_EQ(shop.lastF, 0.5f);
    shop.prices = {1, 2, 3};
    Value r = cls.findHandler("Count", 0)->call(&shop, {});
    EXPECT_EQ(r.kind, ValueKind::Int);
    EXPECT_EQ(r.i, 3);
    std::vector<Value> x{Value::of(21)};
    // A static operation has no object to act on, so the target is null.
    EXPECT_EQ(cls.findStaticOp("Twice", 1)->call(nullptr, x).i, 42);
}

TEST(Reflect, ResetStaticsRestoresAppStartValues) {
    FreshRun run;
    Engine engine;
    auto& shop = engine.createObject("Shop").addComponent<ShopPanel>();
    // Each static is moved away from its declared value first; otherwise the checks after the
    // reset would pass even if it did nothing.
    ShopPanel::Visits = 10;
    ShopPanel::instance = Ref<ShopPanel>(&shop);
    ShopPanel::mode = Mode::Offroad;
    Reflect::resetStatics();
    EXPECT_TRUE(ShopPanel::cache.empty());
    EXPECT_EQ(ShopPanel::Visits, 3);
    EXPECT_FALSE(ShopPanel::instance);
    EXPECT_EQ(ShopPanel::mode, Mode::Career);
}

TEST(Reflect, SecretFieldsAreMarked) {
    const ClassInfo* cls = Reflect::find("ShopPanel");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(cls->findField("appKey")->secret);
    EXPECT_FALSE(cls->findField("title")->secret);
}

TEST(Reflect, DelayedCallOnADestroyedTargetDoesNothing) {
    Engine engine;
    auto& kept = engine.createObject("Kept").addComponent<ShopPanel>();
    auto& o = engine.createObject("Shop");
    auto& shop = o.addComponent<ShopPanel>();
    // The counter outlives each panel and each engine, so it has to start from zero here for the
    // count below to mean anything.
    BasePanel::openCalls = 0;
    kept.invoke("Open", 0.5f);
    shop.invoke("Open", 0.5f);
    // Both calls are still pending at this point. They fall due after 30 frames, well inside the
    // 60 run next, so a call that kept its dead target would show up as a second count.
    Object::destroyNow(o);
    engine.runFrames(60);
    EXPECT_EQ(BasePanel::openCalls, 1);  // the live panel's call only
    EXPECT_EQ(kept.opened, 1);
}
