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
        Result<std::unique_ptr<SceneObject>> parsed = SceneLoader().parseTemplate(crateText, "crate.json");
        if (!parsed) FuzzTargets::broken("the crate template parses: " + parsed.why());
        crate = std::move(*parsed);
    }

    SceneLoader loader() {
        return SceneLoader([this](std::string_view name) -> Result<Ref<SceneObject>> {
            if (name == "crate") return Ref<SceneObject>(crate.get());
            return Failure("no template named '" + std::string(name) + "'");
        });
    }
};

void run(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the engine would outlive the registries it unhooks from at exit.
    static LoaderWorld& world = *new LoaderWorld;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    SceneLoader loader = world.loader();
    // A refused file's Result holds only its reason, so nothing half built can escape it; what is
    // left to check is that the reason is there exactly when the file is refused, and that a built
    // file really holds what it built.
    Result<SceneLoader::Scene> scene = loader.parseScene(text, "fuzz.json");
    if (scene.ok() == !scene.why().empty()) FuzzTargets::broken("a scene parse reports a reason exactly when it fails");
    if (scene)
        for (const std::unique_ptr<SceneObject>& root : scene->roots)
            if (!root) FuzzTargets::broken("a built scene holds every root it lists");

    Result<std::unique_ptr<SceneObject>> root = loader.parseTemplate(text, "fuzz.json");
    if (root.ok() == !root.why().empty())
        FuzzTargets::broken("a template parse reports a reason exactly when it fails");
    if (root && !*root) FuzzTargets::broken("a built template has a root");

    Result<std::vector<std::string>> names = SceneLoader::parseNameList(text);
    if (names.ok() == !names.why().empty())
        FuzzTargets::broken("a build list parse reports a reason exactly when it fails");
}

FuzzTargets::Add add("scene_loader", run);
}  // namespace
