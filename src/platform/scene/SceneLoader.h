#pragma once
// Turns the text of a scene or template file into object trees built off-line, ready for
// Engine::installScene / addRoots; bad content fails the whole file with one line saying why.
//
// A scene file is {"name": "...", "objects": [OBJECT, ...]}. A template file is a single OBJECT
// (not wrapped in "objects"): the root of the tree that copies are made of. An OBJECT is
//   {"name": "Car", "tag": "Player", "layer": 3, "active": true,
//    "position": [x, y, z], "rotation": [pitch, yaw, roll] (degrees), "scale": [x, y, z],
//    "components": [{"type": "ClassName", "enabled": false, "<field>": value, ...}],
//    "children": [OBJECT, ...]}
// Field values follow the field's type: bool, int, float (ints accepted), string, enum (name or
// number), colour [r, g, b(, a)] or {"r", "g", "b"(, "a")}, vector [x, y, z], rotation as Euler
// degrees [x, y, z], lists as arrays, null for an empty reference, and references as
//   "/A/B"                                   from the file's roots (first match by name)
//   "B/C", "..", "#2"                        from the object holding the field ("#N" = child N)
//   {"ref": PATH, "component": "Class"}      a component of that class on the object
//   {"template": "name"}                     a template asset (through the TemplateSource)
// A click list ({"target", "component", "handler", "args"} entries) goes to the setter its class
// registered in ClickListFields. References are resolved once the whole file is built.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/core/SceneObject.h"

class SceneLoader {
public:
    // Yields the cached root of the named template, or why it cannot.
    using TemplateSource = std::function<Result<Ref<SceneObject>>(std::string_view name)>;

    struct Scene {
        std::string name;  // the file's "name", empty when it has none
        std::vector<std::unique_ptr<SceneObject>> roots;
    };

    explicit SceneLoader(TemplateSource templates = {});

    // Bad content fails, naming `fileLabel`, the object path and the field; no component has then
    // been told its fields were loaded.
    // The last scene text's document is kept, so the same text again is not parsed again.
    Result<Scene> parseScene(std::string_view text, std::string_view fileLabel);
    // Lets the kept document go (its memory, or to time a first load).
    static void forgetKeptDocument();
    // The template's root, not yet marked as an asset.
    Result<std::unique_ptr<SceneObject>> parseTemplate(std::string_view text, std::string_view fileLabel);
    // A JSON array of strings (build.json).
    static Result<std::vector<std::string>> parseNameList(std::string_view text);

    // Deeper trees than this are refused: they are never authored and would only exhaust the stack.
    static constexpr int kMaxDepth = 128;

private:
    TemplateSource templates_;
};
