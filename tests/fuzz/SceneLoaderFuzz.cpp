// Scene, template and build-list files of any bytes: the loader either builds the whole file or
// refuses it with a reason, and never leaves half a scene behind.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"

namespace {
// Templates come from the test assets' crate, parsed once, as the scene manager's cache would hold
// it; any other name is refused the way a missing file is.
struct LoaderWorld {
    Engine engine;
    std::unique_ptr<SceneObject> crate;

    LoaderWorld() {
        Log::setEcho(false, false);
        const char* crateText = R"({"name": "Crate", "active": false,
            "components": [{"type": "MeshRenderer"}], "children": [{"name": "Lid", "position": [0, 1, 0]}]})";
        SceneLoader plain;
        crate = plain.parseTemplate(crateText, "crate.json");
        if (!crate) FuzzTargets::broken("the crate template parses: " + plain.error());
    }

    SceneLoader loader() {
        return SceneLoader([this](std::string_view name, std::string& error) -> Ref<SceneObject> {
            if (name == "crate") return Ref<SceneObject>(crate.get());
            error = "no template named '" + std::string(name) + "'";
            return {};
        });
    }
};

void run(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the engine would outlive the registries it unhooks from at exit.
    static LoaderWorld& world = *new LoaderWorld;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    SceneLoader loader = world.loader();
    SceneLoader::Scene scene;
    bool ok = loader.parseScene(text, "fuzz.json", scene);
    if (ok != loader.error().empty()) FuzzTargets::broken("a scene parse reports a reason exactly when it fails");
    if (!ok && (!scene.roots.empty() || !scene.name.empty()))
        FuzzTargets::broken("a refused scene leaves nothing built");

    std::unique_ptr<SceneObject> root = loader.parseTemplate(text, "fuzz.json");
    if (!root == loader.error().empty()) FuzzTargets::broken("a template parse reports a reason exactly when it fails");

    std::vector<std::string> names;
    std::string why;
    if (!SceneLoader::parseNameList(text, names, why) && !names.empty())
        FuzzTargets::broken("a refused build list leaves no names");
}

FuzzTargets::Add add("scene_loader", run);
}  // namespace
