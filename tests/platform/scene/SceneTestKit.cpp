/*
 * Backs the scene tests with a shared call record, components that write to it and a fixture that
 * sets up and clears the state around a test. A scene file fills a probe's fields through the
 * names registered here; the probe then acts on them in onCreate and onUpdate, keeping its object,
 * waking another or asking for a load, and the test reads the outcome from loaderCalls(). The
 * record and the SceneManager are static, so the fixture has to clear them before the test body
 * runs.
 */
#include "platform/scene/SceneTestKit.h"

#include <unistd.h>

#include <fstream>

#include "platform/core/Reflect.h"
#include "platform/scene/ClickListFields.h"
#include "platform/scene/SceneManager.h"

std::vector<std::string>& loaderCalls() {
    static std::vector<std::string> calls;
    return calls;
}

void LoaderProbe::onCreate() {
    record("create");
    if (keep) Object::keepAcrossLoads(object());
    if (SceneObject* o = activateOnCreate.get()) o->setActive(true);
    // The load is tried before its result is recorded, so anything it sets off lands in the record
    // ahead of "loaded" or "refused".
    if (!loadNowOnCreate.empty()) record(SceneManager::loadNow(loadNowOnCreate) ? "loaded" : "refused");
}

void LoaderProbe::onUpdate() {
    if (loadOnUpdate.empty()) return;
    record(("update in " + SceneManager::activeSceneName()).c_str());
    // The exchange empties the field while handing its value on, so later updates return early and
    // the load is requested once.
    SceneManager::loadScene(std::exchange(loadOnUpdate, std::string()));
}

REGISTER_CLASS(LoaderWidget, Component) { c.field("label", &LoaderWidget::label); }

REGISTER_RECORD(LoaderStop) {
    r.field("label", &LoaderStop::label);
    r.field("wait", &LoaderStop::wait);
    r.field("at", &LoaderStop::at);
}

REGISTER_CLASS(LoaderProbe, Behaviour) {
    // The numbers repeat the values of LoaderMode in the header, so the two must change together.
    Reflect::defineEnum<LoaderMode>("LoaderMode", {{"Career", 0}, {"Free", 1}, {"Offroad", 2}});
    c.field("id", &LoaderProbe::id);
    c.field("count", &LoaderProbe::count);
    c.field("speed", &LoaderProbe::speed);
    c.field("flag", &LoaderProbe::flag);
    c.field("mode", &LoaderProbe::mode);
    c.field("tint", &LoaderProbe::tint);
    c.field("glow", &LoaderProbe::glow);
    c.field("offset", &LoaderProbe::offset);
    c.field("facing", &LoaderProbe::facing);
    c.field("target", &LoaderProbe::target);
    c.field("peer", &LoaderProbe::peer);
    c.field("widget", &LoaderProbe::widget);
    c.field("prefab", &LoaderProbe::prefab);
    c.field("activateOnCreate", &LoaderProbe::activateOnCreate);
    c.field("waypoints", &LoaderProbe::waypoints);
    c.field("peers", &LoaderProbe::peers);
    c.field("weights", &LoaderProbe::weights);
    c.field("stops", &LoaderProbe::stops);
    c.field("keep", &LoaderProbe::keep);
    c.field("loadOnUpdate", &LoaderProbe::loadOnUpdate);
    c.field("loadNowOnCreate", &LoaderProbe::loadNowOnCreate);
    c.secretField("appKey", &LoaderProbe::appKey);
    // Ping is overloaded, so the cast picks which one is meant; without it the address would be
    // ambiguous.
    c.handler("Ping", static_cast<void (LoaderProbe::*)()>(&LoaderProbe::Ping));
    c.handler("Ping", static_cast<void (LoaderProbe::*)(int)>(&LoaderProbe::Ping));
    c.handler("Say", &LoaderProbe::Say);
}

REGISTER_CLASS(LoaderButton, Behaviour) {
    ClickListFields::add("LoaderButton", "onClick", [](Component& comp, std::vector<ClickTarget> list) {
        static_cast<LoaderButton&>(comp).clicks = std::move(list);
        return Result<>();
    });
}

REGISTER_CLASS(LoaderFancyButton, LoaderButton) {}

SceneFixture::SceneFixture() {
    loaderCalls().clear();
    SceneManager::reset();
    SceneManager::clearExtraAssetRoots();
    SceneManager::addAssetRoot(CURBSIDE_TEST_ASSETS);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::temp_directory_path() /
              ("curbside-scene-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    // Clears what an earlier run with the same process id and test name may have left behind.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "scenes");
    std::filesystem::create_directories(scratch / "templates");
}

SceneFixture::~SceneFixture() {
    engine.clearAll();
    SceneManager::reset();
    SceneManager::clearExtraAssetRoots();
    std::error_code ec;
    // With an error code a failed removal is not thrown; an exception leaving a destructor would
    // end the test process.
    std::filesystem::remove_all(scratch, ec);
}

std::filesystem::path SceneFixture::write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = scratch / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // caller loads it. An existing file is replaced.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::string SceneFixture::testAsset(const std::string& relative) {
    return std::string(CURBSIDE_TEST_ASSETS) + "/" + relative;
}
