// Scene and template files: every kind of value and reference, the load walk from a file, bad
// content failing the whole file with one line, and a seeded fuzz of a valid file.
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTestKit.h"

namespace {
using SceneLoaderTest = SceneFixture;

// Binary mode keeps the bytes as they are on disk, so an offset picked by the fuzz test is an
// offset in the file. A file that cannot be opened gives an empty string here, with no error.
std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes an absolute path and splits it once: the first step is looked up among the engine's roots
// and the rest goes to findChild in one piece. "/HUD/Panel/Deep" has its second slash at 4, so the
// root is the 3 characters "HUD" and the child path is "Panel/Deep"; "/HUD" has no second slash
// and is the root itself. The search for the slash starts at 1 because the leading one is not a
// separator.
SceneObject& objectAt(std::string_view path) {
    std::size_t slash = path.find('/', 1);
    SceneObject* root = Engine::get().findRoot(path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1));
    EXPECT_NE(root, nullptr) << path;
    SceneObject* o = slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

// Hands back the component itself and not a copy, so tests can take its address and compare it
// with what a loaded reference points to.
template <class T>
T& the(std::string_view path) {
    Ref<T> c = objectAt(path).getComponent<T>();
    EXPECT_TRUE(c) << path;
    return *c;
}

}  // namespace

// The expected values mirror loader_rich.json, so the two change together. References are compared
// by address: a field must point at the very object or component built for that path, and one with
// equal contents would not do.
TEST_F(SceneLoaderTest, BuildsNestedObjectsWithTheirTransformsAndEveryKindOfField) {
    ASSERT_TRUE(SceneManager::loadNow(testAsset("scenes/loader_rich.json")));

    SceneObject& hud = objectAt("/HUD");
    EXPECT_EQ(hud.tag, "Hud");
    EXPECT_EQ(hud.layer, 5);
    expectNear(hud.localPosition(), {1, 2, 3});
    expectNear(hud.localEulerAngles(), {0, 90, 0});
    expectNear(hud.localScale(), {2, 2, 2});
    EXPECT_EQ(objectAt("/World").tag, "Untagged");
    EXPECT_FALSE(objectAt("/HUD/Panel").activeSelf());
    EXPECT_FALSE(the<LoaderProbe>("/HUD/Panel/Deep").enabled());

    auto& timer = the<LoaderProbe>("/HUD/Timer");
    EXPECT_EQ(timer.count, 7);
    EXPECT_EQ(timer.speed, 2.0f);
    EXPECT_TRUE(timer.flag);
    EXPECT_EQ(timer.mode, LoaderMode::Free);

    // This probe carries references to objects built elsewhere in the same file, such as
    // /HUD/Timer and /HUD/Panel/Deep, so they can be right only if paths are resolved against the
    // whole scene and not just the probe's own subtree.
    auto& world = the<LoaderProbe>("/World");
    EXPECT_EQ(world.target.get(), &objectAt("/HUD/Timer"));
    EXPECT_EQ(world.peer.get(), &timer);
    EXPECT_EQ(world.widget.get(), &the<LoaderWidget>("/HUD"));
    ASSERT_EQ(world.waypoints.size(), 4u);
    EXPECT_EQ(world.waypoints[0].get(), &objectAt("/World/A"));
    EXPECT_EQ(world.waypoints[1].get(), &objectAt("/World/B"));
    EXPECT_EQ(world.waypoints[2].get(), &objectAt("/HUD/Panel/Deep"));
    // The empty fourth entry still takes its place in the list, hence the size of 4 above.
    // Dropping it would shift the positions of whatever follows.
    EXPECT_FALSE(world.waypoints[3]);
    ASSERT_EQ(world.peers.size(), 2u);
    EXPECT_EQ(world.peers[0].get(), &timer);
    EXPECT_EQ(world.peers[1].get(), &the<LoaderProbe>("/HUD/Panel/Deep"));
    EXPECT_EQ(world.weights, (std::vector<float>{1.0f, 2.5f}));
    // Records take their fields by name; those left out keep their defaults.
    ASSERT_EQ(world.stops.size(), 2u);
    EXPECT_EQ(world.stops[0].label, "a");
    EXPECT_EQ(world.stops[0].wait, 1.5f);
    EXPECT_EQ(world.stops[0].at.get(), &objectAt("/World/A"));
    EXPECT_EQ(world.stops[1].label, "");
    EXPECT_EQ(world.stops[1].wait, 3.0f);
    EXPECT_FALSE(world.stops[1].at);
    EXPECT_EQ(world.mode, LoaderMode::Offroad);
    EXPECT_EQ(world.tint, (Colour{1, 0.5f, 0, 1}));
    EXPECT_EQ(world.glow, (Colour{0.25f, 0.5f, 0.75f, 0.5f}));
    expectNear(world.offset, {1.5f, -2, 3});
    // Rotations are compared by the angle between them, as the rounding in building a quaternion
    // makes exact equality too strict.
    EXPECT_LT(Quat::angle(world.facing, Quat::euler(0, 90, 0)), 0.01f);

    // The template reference is the cached, inactive asset, whose own paths start at its root.
    ASSERT_TRUE(world.prefab);
    EXPECT_EQ(world.prefab, SceneManager::templateObject("loader_crate"));
    EXPECT_TRUE(world.prefab->isTemplateAsset());
    EXPECT_EQ(world.prefab->name, "Crate");
    auto& crate = *world.prefab->getComponent<LoaderProbe>();
    EXPECT_EQ(crate.target.get(), world.prefab->findChild("Lid"));
    EXPECT_EQ(crate.peer.get(), &crate);
    EXPECT_FALSE(crate.created());

    // A click keeps its target as a resolved reference but its component and handler as names.
    // Arguments keep the type they had in the JSON: the second click's 3 arrives as an Int, the
    // third's "hello" as a string.
    auto& button = the<LoaderFancyButton>("/World");
    ASSERT_EQ(button.clicks.size(), 3u);
    EXPECT_EQ(button.clicks[0].target.get(), &objectAt("/HUD/Timer"));
    EXPECT_EQ(button.clicks[0].component, "LoaderProbe");
    EXPECT_EQ(button.clicks[0].handler, "Ping");
    EXPECT_TRUE(button.clicks[0].args.empty());
    EXPECT_EQ(button.clicks[1].target.get(), &objectAt("/World/A"));
    ASSERT_EQ(button.clicks[1].args.size(), 1u);
    EXPECT_EQ(button.clicks[1].args[0].kind, ValueKind::Int);
    EXPECT_EQ(button.clicks[1].args[0].i, 3);
    EXPECT_EQ(button.clicks[2].target.get(), &objectAt("/World"));
    ASSERT_EQ(button.clicks[2].args.size(), 1u);
    EXPECT_EQ(button.clicks[2].args[0].s, "hello");

    // Engine components hear that their fields are in, as behaviours do.
    EXPECT_NE(std::find(loaderCalls().begin(), loaderCalls().end(), "hud:widget-fields"), loaderCalls().end());
}

// Loading runs in two passes: fields for all components in file order, then create and enable
// object by object. The single expected list checks both passes and the jump in the middle, where
// C's and C2's callbacks come between a:create and a:enable.
TEST_F(SceneLoaderTest, LoadWalkFollowsFileOrderAndNeverWakesAnObjectTwice) {
    ASSERT_TRUE(SceneManager::loadNow("loader_walk"));
    // Every field is in before any callback; A's onCreate activates C, which is created and enabled
    // inside that call and skipped when the walk reaches it; A2 is inactive and B disabled.
    EXPECT_EQ(loaderCalls(), (std::vector<std::string>{"a:fields", "a1:fields", "a2:fields", "b:fields", "c:fields",
                                                       "c2:fields", "a:create", "c:create", "c:enable", "c2:create",
                                                       "c2:enable", "a:enable", "a1:create", "a1:enable", "b:create"}));
    // Clearing the record leaves the next check with the calls of the frame alone. Starts wait for
    // that first frame and come in the order of the enables above: c, c2, a, a1. B was created but
    // not enabled, and A2 got only its fields, so neither starts.
    loaderCalls().clear();
    engine.runFrame();
    EXPECT_EQ(loaderCalls(), (std::vector<std::string>{"c:start", "c2:start", "a:start", "a1:start"}));
}

namespace {
// One broken file and what its error line has to contain. With an empty path the check for an
// object's path is skipped, while `where` is looked for in all cases.
struct BadCase {
    const char* what;
    std::string text;
    std::string path;   // the object named in the error ("" when the file as a whole is bad)
    std::string where;  // the field, key or reason named in it
};

// A scene whose /HUD/Timer carries `components`; /HUD has a widget and no probe.
std::string onTimer(const std::string& components) {
    // The text is spliced in unchecked between the brackets of the components array, so it may
    // hold several components separated by commas, as click() uses it. The widget on /HUD gives
    // the cases an object that exists but lacks a LoaderProbe.
    return R"({"name": "Bad", "objects": [{"name": "HUD", "components": [{"type": "LoaderWidget"}],
               "children": [{"name": "Timer", "components": [)" +
           components + "]}]}]}";
}

// The fields follow a comma after the type, so the text must hold at least one "key": value pair
// for the result to be valid JSON.
std::string probe(const std::string& fields) { return onTimer(R"({"type": "LoaderProbe", )" + fields + "}"); }

// Puts a probe beside the button on the same object, so a target of "." does find a LoaderProbe. A
// case about a handler or its arguments then fails for that reason and not for a missing
// component.
std::string click(const std::string& target) {
    return onTimer(R"({"type": "LoaderProbe", "id": "t"}, {"type": "LoaderButton", "onClick": [)" + target + "]}");
}

// Opens all the objects first and then closes them, so nested(2) is a root N holding one child N
// with an empty children list. The JSON is well formed at any depth, which leaves the depth limit
// as the reason for a refusal.
std::string nested(int depth) {
    std::string text = R"({"name": "Deep", "objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Each entry breaks one rule in a file that is otherwise good, so the error can be pinned to it.
// For example, 3000000000 is above the 32-bit maximum of 2147483647, and "#5" asks for a child of
// Timer, which has none. Doubled keys are reported by their position in the document, such as
// objects[0], and so have no object path. A child that is not an object has no name to show and
// appears by index, as /HUD/#0.
std::vector<BadCase> badCases() {
    const std::string timer = "/HUD/Timer";
    return {
        {"unknown class", onTimer(R"({"type": "NoSuchThing"})"), timer, "NoSuchThing"},
        {"component without a type", onTimer(R"({"id": "x"})"), timer, "components[0]"},
        {"unknown field", probe(R"("nope": 1)"), timer, "LoaderProbe.nope"},
        {"string for an int", probe(R"("count": "7")"), timer, "LoaderProbe.count"},
        {"float for an int", probe(R"("count": 1.5)"), timer, "LoaderProbe.count"},
        {"int out of range", probe(R"("count": 3000000000)"), timer, "LoaderProbe.count"},
        {"bool for a float", probe(R"("speed": true)"), timer, "LoaderProbe.speed"},
        {"string for the enabled flag", probe(R"("enabled": "yes")"), timer, "LoaderProbe.enabled"},
        {"unknown enum name", probe(R"("mode": "Flying")"), timer, "LoaderProbe.mode"},
        {"enum number outside the enum", probe(R"("mode": 9)"), timer, "LoaderProbe.mode"},
        {"colour of two channels", probe(R"("tint": [1, 2])"), timer, "LoaderProbe.tint"},
        {"colour object without blue", probe(R"("glow": {"r": 1, "g": 1})"), timer, "LoaderProbe.glow"},
        {"colour channel above 1", probe(R"("tint": [1, 2, 0])"), timer, "LoaderProbe.tint"},
        {"colour channel below 0", probe(R"("glow": {"r": -0.5, "g": 1, "b": 1})"), timer, "LoaderProbe.glow"},
        {"field given twice", probe(R"("count": 1, "count": 2)"), "",
         "objects[0].children[0].components[0]: key 'count' is given twice"},
        {"object key given twice", R"({"name": "Bad", "objects": [{"name": "HUD", "name": "Timer"}]})", "",
         "objects[0]: key 'name' is given twice"},
        {"scene key given twice", R"({"name": "Bad", "objects": [], "objects": []})", "", ": key 'objects' is given"},
        {"vector of two", probe(R"("offset": [1, 2])"), timer, "LoaderProbe.offset"},
        {"rotation as a word", probe(R"("facing": "north")"), timer, "LoaderProbe.facing"},
        {"unknown absolute path", probe(R"("target": "/HUD/Nope")"), timer, "LoaderProbe.target"},
        {"path above the scene", probe(R"("target": "../../..")"), timer, "LoaderProbe.target"},
        {"path with an empty step", probe(R"("target": "/HUD//Timer")"), timer, "LoaderProbe.target"},
        {"child index out of range", probe(R"("target": "#5")"), timer, "LoaderProbe.target"},
        {"object without the component", probe(R"("peer": "/HUD")"), timer, "LoaderProbe.peer"},
        {"reference to an unknown class", probe(R"("peer": {"ref": "/HUD", "component": "Nope"})"), timer,
         "LoaderProbe.peer"},
        {"component of the wrong class", probe(R"("peer": {"ref": "/HUD", "component": "LoaderWidget"})"), timer,
         "LoaderProbe.peer"},
        {"ref and template at once", probe(R"("prefab": {"ref": "/HUD", "template": "loader_crate"})"), timer,
         "LoaderProbe.prefab"},
        {"list item of the wrong type", probe(R"("weights": [1, "x"])"), timer, "item 1"},
        {"unknown field of a record", probe(R"("stops": [{"label": "x", "nope": 1}])"), timer, "nope"},
        {"wrong type in a record", probe(R"("stops": [{"wait": "long"}])"), timer, "wait"},
        {"list for a record", probe(R"("stops": [["x", 1]])"), timer, "item 0"},
        {"path for a list", probe(R"("waypoints": "/HUD")"), timer, "LoaderProbe.waypoints"},
        {"secret field", probe(R"("appKey": "s3cr3t-value")"), timer, "LoaderProbe.appKey"},
        {"template leaving its root", probe(R"("prefab": {"template": "../scenes/loader_rich"})"), timer,
         "leaves the asset root"},
        {"template by absolute path", probe(R"("prefab": {"template": "/etc/passwd"})"), timer,
         "leaves the asset root"},
        {"missing template", probe(R"("prefab": {"template": "loader_nothing"})"), timer, "LoaderProbe.prefab"},
        {"unknown click handler", click(R"({"target": "/HUD/Timer", "component": "LoaderProbe", "handler": "Nope"})"),
         timer, "LoaderButton.onClick[0]"},
        {"click with too few args", click(R"({"target": ".", "component": "LoaderProbe", "handler": "Say"})"), timer,
         "taking 0 arguments"},
        {"click arg of the wrong type",
         click(R"({"target": ".", "component": "LoaderProbe", "handler": "Ping", "args": ["x"]})"), timer,
         "argument 0"},
        {"click on an unknown class", click(R"({"target": ".", "component": "Nope", "handler": "Ping"})"), timer,
         "LoaderButton.onClick[0]"},
        {"click on an unknown path", click(R"({"target": "/Nowhere", "component": "LoaderProbe", "handler": "Ping"})"),
         timer, "LoaderButton.onClick[0]"},
        {"click on an object without the class",
         click(R"({"target": "/HUD", "component": "LoaderProbe", "handler": "Ping"})"), timer, "has no LoaderProbe"},
        {"unknown object key", R"({"name": "Bad", "objects": [{"name": "HUD", "positon": [0, 0, 0]}]})", "/HUD",
         "positon"},
        {"layer out of range", R"({"name": "Bad", "objects": [{"name": "HUD", "layer": 40}]})", "/HUD", "layer"},
        {"active as a word", R"({"name": "Bad", "objects": [{"name": "HUD", "active": "yes"}]})", "/HUD", "active"},
        {"child that is not an object", R"({"name": "Bad", "objects": [{"name": "HUD", "children": [5]}]})", "/HUD/#0",
         "found an int"},
        {"components as an object", R"({"name": "Bad", "objects": [{"name": "HUD", "components": {}}]})", "/HUD",
         "components"},
        {"malformed JSON", R"({"name": "Bad", "objects": [{"name": "HUD")", "", "malformed JSON"},
        {"scene that is an array", R"([{"name": "HUD"}])", "", "a scene file is a JSON object"},
        {"unknown scene key", R"({"name": "Bad", "object": []})", "", "object: unknown scene key"},
        {"nesting too deep", nested(SceneLoader::kMaxDepth + 1), "", "nested deeper than"},
    };
}
}  // namespace

TEST_F(SceneLoaderTest, BadContentFailsTheWholeLoadWithOneErrorAndKeepsTheCurrentScene) {
    // A scene that loads well comes first, so the loop can see whether a failed load disturbs what
    // is already running. It has one root with one probe, enough to show in the live handles and
    // in the recorded calls.
    auto good = write("scenes/good.json", R"({"name": "Good", "objects": [{"name": "Keeper",
        "components": [{"type": "LoaderProbe", "id": "good"}]}]})");
    ASSERT_TRUE(SceneManager::loadNow(good.string()));
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.what);
        auto bad = write("scenes/bad.json", c.text);
        // Both counts are taken just before the load. An equal handle count afterwards means that
        // objects built before the error was found were destroyed again, and an equal call count
        // means that no recorded callback ran on them.
        std::size_t live = HandleTable::liveCount();
        std::size_t calls = loaderCalls().size();
        LogCapture log;
        EXPECT_FALSE(SceneManager::loadNow(bad.string()));
        // Stops the test here on a wrong count, since taking the last line below needs at least
        // one to be there.
        ASSERT_EQ(log.errorCount(), 1);
        const std::string& line = log.lines().back().text;
        EXPECT_NE(line.find(bad.string() + ": "), std::string::npos) << line;
        if (!c.path.empty()) {
            // The colons on both sides make the match exact: ": /HUD: " is not found in a line
            // about /HUD/Timer, so an error blamed on a child does not pass for one on its parent.
            EXPECT_NE(line.find(": " + c.path + ": "), std::string::npos) << line;
        }
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        // The value given to the secret field must not be echoed in the log; the error names the
        // field only. The check runs for all cases, though one alone contains that text.
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
        // Nothing of the bad file exists or ran, and the scene before it is untouched.
        EXPECT_EQ(HandleTable::liveCount(), live);
        EXPECT_EQ(loaderCalls().size(), calls);
        EXPECT_EQ(SceneManager::activeSceneName(), "Good");
        ASSERT_EQ(engine.sceneRoots().size(), 1u);
        EXPECT_EQ(engine.sceneRoots()[0]->name, "Keeper");
    }
}

TEST_F(SceneLoaderTest, TemplateNamesThatLeaveTheTemplatesFolderAreRefused) {
    SceneManager::addAssetRoot(scratch);
    // This file really exists beside the templates folder, so "../outside" and "sub/../../outside"
    // are refused for where they lead and not because nothing is there.
    write("outside.json", R"({"name": "Outside"})");
    // The name "loader_link" has no slash or dots to object to. Refusing it takes a look at where
    // the link ends, not just at the spelling of the name.
    std::filesystem::create_symlink(scratch / "outside.json", scratch / "templates" / "loader_link.json");
    write("templates/loader_inside.json", R"({"name": "Inside"})");
    std::filesystem::create_symlink(scratch / "templates" / "loader_inside.json",
                                    scratch / "templates" / "loader_alias.json");

    for (const char* name : {"../outside", "/etc/passwd", "loader_link", "sub/../../outside", ""}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(SceneManager::templateObject(name));
        EXPECT_EQ(log.errorCount(), 1);
    }
    // A link that stays inside the folder is an ordinary template.
    Ref<SceneObject> alias = SceneManager::templateObject("loader_alias");
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->name, "Inside");
}

TEST(SceneNameList, RefusesNamesTwiceAndWordsThatCannotNameAScene) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"(["Startup", "Splash", "Startup"])", "'Startup' is listed twice"},
        {R"(["Startup", ""])", "item 1 '' is not a scene name"},
        {R"(["../../etc/passwd"])", "item 0 '../../etc/passwd' is not a scene name"},
        {R"(["Menu\\Back"])", "is not a scene name"},
        {R"(["Menu\u0000"])", "is not a scene name"},
        {R"(["42"])", "item 0 '42' is not a scene name"},
        {R"(["Startup", 3])", "item 1 is not a name"},
        {R"({"Startup": 0})", "expected an array"},
    };
    for (const Case& c : cases) {
        Result<std::vector<std::string>> names = SceneLoader::parseNameList(c.text);
        EXPECT_FALSE(names.ok()) << c.text;
        EXPECT_NE(names.why().find(c.error), std::string::npos) << c.text << ": " << names.why();
    }
    // The counterpart to the refusals: spaces are allowed, and so are digits as long as the name
    // is not made of them alone, as "42" is.
    Result<std::vector<std::string>> fine = SceneLoader::parseNameList(R"(["Offroad GamePlay", "Level 2"])");
    ASSERT_TRUE(fine.ok()) << fine.why();
    EXPECT_EQ(fine->size(), 2u);
}

// Each template loads the ones it names inside its own load: a loop, or a chain deeper than any
// content needs, is refused naming the chain (a chain of thousands once ran out of stack).
TEST_F(SceneLoaderTest, TemplateLoopsAndChainsTooDeepAreBadContentNamingTheChain) {
    SceneManager::addAssetRoot(scratch);
    // Writes a template whose only probe names another template as its prefab, so loading `name`
    // makes the loader load `next` before it can finish.
    auto link = [&](const std::string& name, const std::string& next) {
        write(
            "templates/" + name + ".json",
            R"({"name": "Link", "components": [{"type": "LoaderProbe", "prefab": {"template": ")" + next + R"("}}]})");
    };
    link("loader_loop", "loader_loop_back");
    link("loader_loop_back", "loader_loop");
    // loader_deep_0 names _1 ... names _33; loader_ok_0 ... loader_ok_31 is 32 deep and loads.
    for (int i = 0; i < 33; ++i) link("loader_deep_" + std::to_string(i), "loader_deep_" + std::to_string(i + 1));
    // The far end of the deep chain exists too, so depth is the one reason for refusing it.
    // loader_deep_0 to loader_deep_31 are 32 templates, and loader_deep_32 is the first one over
    // the limit.
    write("templates/loader_deep_33.json", R"({"name": "End"})");
    for (int i = 0; i < 31; ++i) link("loader_ok_" + std::to_string(i), "loader_ok_" + std::to_string(i + 1));
    write("templates/loader_ok_31.json", R"({"name": "End"})");

    // One capture serves the whole test, so the counts add up: 1 after the loop, 2 after the deep
    // chain and still 2 after the good one. A failure deep in a chain is thus reported once, and
    // not again by each template on the way out.
    LogCapture log;
    EXPECT_FALSE(SceneManager::templateObject("loader_loop"));
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(
        log.containsError("template 'loader_loop' contains itself: 'loader_loop' -> 'loader_loop_back' -> "
                          "'loader_loop'"));
    EXPECT_FALSE(SceneManager::templateObject("loader_deep_0"));
    ASSERT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(
        log.containsError("templates/loader_deep_32.json: templates nest more than 32 deep: 'loader_deep_0' "
                          "-> 'loader_deep_1' -> "));
    EXPECT_TRUE(log.containsError("'loader_deep_31' -> 'loader_deep_32'"));
    // Loaded after both refusals, this chain of exactly 32 also shows that they left nothing
    // behind that counts towards the depth.
    EXPECT_TRUE(SceneManager::templateObject("loader_ok_0"));
    EXPECT_EQ(log.errorCount(), 2);
}

TEST_F(SceneLoaderTest, MutatedFilesEitherLoadOrFailWithAnErrorAndNeverCrash) {
    const std::string original = readText(testAsset("scenes/loader_rich.json"));
    Ref<SceneObject> crate = SceneManager::templateObject("loader_crate");
    ASSERT_TRUE(crate);
    // Templates come from this function and not from disk: the real crate under its own name, and
    // a failure for any name a mutation has garbled. It holds `crate` by reference, so `crate`
    // must outlive the loader.
    SceneLoader loader([&](std::string_view name) -> Result<Ref<SceneObject>> {
        if (name == "loader_crate") return crate;
        return Failure("no such template");
    });
    // A fixed seed makes a failing round come back on the next run with the same standard library;
    // the distribution's algorithm is left to the library, so another may draw other edits.
    // Adding, removing or reordering calls to pick changes all the rounds after it.
    std::mt19937 rng(20240611);
    auto pick = [&](std::size_t n) {
        // An index from 0 to n - 1. Zero is handled apart because n - 1 would wrap to the largest
        // size_t, and the text can become empty when an edit cuts it at 0.
        return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    // Characters that matter to the JSON grammar or to numbers, and some that matter in object
    // paths: '#', '/' and '.'.
    const std::string structural = "{}[]\":,0-.e\\ #/";
    int loaded = 0, refused = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = original;
        // Half the rounds change one byte, which often keeps the JSON valid and so reaches the
        // builder and the walk; the rest cut, copy and delete spans.
        bool gentle = round % 2 == 1;
        for (int m = 0, edits = gentle ? 1 : 1 + static_cast<int>(pick(3)); m < edits; ++m) {
            // The position may equal the length. Cutting there keeps the whole text and copying
            // from there yields an empty string, while the kinds that touch a byte at `at` test
            // for it first.
            std::size_t at = pick(text.size() + 1);
            // From 1 to 24 bytes. A span that runs past the end is fine, as substr and erase stop
            // at the end of the string.
            std::size_t len = 1 + pick(24);
            // Gentle rounds choose between flipping a bit (0) and writing a structural character
            // (4, the default branch). Both leave the length as it was.
            std::size_t kind = gentle ? (pick(2) == 0 ? 0 : 4) : pick(5);
            switch (kind) {
                case 0:
                    if (at < text.size()) text[at] = static_cast<char>(text[at] ^ (1 << pick(8)));
                    break;
                case 1: text.resize(at); break;
                case 2: text.insert(pick(text.size() + 1), text.substr(at, len)); break;
                case 3:
                    if (at < text.size()) text.erase(at, len);
                    break;
                default:
                    if (at < text.size()) text[at] = structural[pick(structural.size())];
                    break;
            }
        }
        Result<SceneLoader::Scene> scene = loader.parseScene(text, "fuzz.json");
        if (scene) {
            ++loaded;
            EXPECT_TRUE(scene.why().empty());
            // Parsing alone would not run the callbacks. Installing the scene and running a frame
            // takes the mutated values through them as well, which is where a bad value that got
            // past the checks would show.
            engine.installScene(std::move(scene->roots), scene->name, 99);
            engine.runFrame();
        } else {
            ++refused;
            // rfind with position 0 tests for a prefix: a refusal has to open with the name given
            // to parseScene.
            ASSERT_EQ(scene.why().rfind("fuzz.json: ", 0), 0u) << scene.why();
        }
    }
    // These two keep the test from passing emptily, as it would if the mutations broke all the
    // files or none.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// The loader keeps the last file's document: the same text builds the same scene again, and any
// other text, or a refused one in between, never gets the kept one's objects.
TEST(SceneLoaderKept, EachTextBuildsItsOwnSceneWhateverWasReadBefore) {
    // This is a plain TEST without the scene fixture, so it resets the static state itself.
    Reflect::resetStatics();
    SceneLoader loader([](std::string_view) -> Result<Ref<SceneObject>> { return Failure("no templates"); });
    // Turns a result into one comparable string, such as "A: One Two" for a scene with two roots
    // or "refused kept.json: ..." for a failure. All steps share one loader, since what it keeps
    // between calls is what is tested.
    auto rootNames = [&](const std::string& text) {
        Result<SceneLoader::Scene> scene = loader.parseScene(text, "kept.json");
        std::string names = scene ? scene->name + ":" : "refused " + scene.why();
        if (scene)
            for (const auto& root : scene->roots) names += " " + root->name;
        return names;
    };
    const std::string a = R"({"name": "A", "objects": [{"name": "One"}, {"name": "Two"}]})";
    // Differs from `a` in the second root only, so a kept document matched by file name, scene
    // name or first root would be wrongly reused. `broken` is `a` without its last brace, and
    // `twice` is well-formed JSON refused for its doubled key, so the two are turned down for
    // different reasons.
    const std::string b = R"({"name": "A", "objects": [{"name": "One"}, {"name": "Three"}]})";
    const std::string broken = R"({"name": "A", "objects": [{"name": "One"}, {"name": "Two"}])";
    const std::string twice = R"({"name": "A", "name": "A", "objects": []})";
    struct Step {
        const std::string* text;
        const char* names;
    } steps[] = {
        {&a, "A: One Two"},
        {&a, "A: One Two"},
        {&b, "A: One Three"},
        {&a, "A: One Two"},
        {&broken, "refused kept.json: malformed JSON"},
        {&a, "A: One Two"},
        {&twice, "refused kept.json: key 'name' is given twice"},
        {&b, "A: One Three"},
    };
    // The order of the steps matters: `a` comes right after itself, after `b` and after a
    // malformed text, and `b` comes after a doubled key.
    for (const Step& s : steps) {
        const std::string names = rootNames(*s.text);
        // Only the start is compared, as the reason for a refusal may go on with details.
        EXPECT_EQ(names.rfind(s.names, 0), 0u) << *s.text << " -> " << names;
    }
}
