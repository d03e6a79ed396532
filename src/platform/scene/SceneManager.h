#pragma once
// Scenes by name, build index or file path; asset roots; template assets. Loads requested during a
// frame happen at its end; a load destroys every object not kept and walks the new scene.
//
// How a scene is found: a word of digits is a build index; a word that ends in ".json" or holds
// a '/' is a file path (as given, relative to the working directory); anything else is a scene
// name, whose file is ROOT/scenes/NAME.json (the name as it is, spaces and all: "Offroad
// GamePlay" is scenes/Offroad GamePlay.json), tried in each asset root, extra roots first.
// Build indexes come from the game root's build.json only. A scene found elsewhere (by name in an
// extra root, or by path) gets the next free index on its first load and keeps it until reset().
// The active scene's name is the name it was loaded by; a scene loaded by path takes its file's
// "name" (or, without one, the file's stem). Templates are ROOT/templates/NAME.json, first root
// that has one; a name that would leave that folder (by "..", an absolute path or a symlink) is
// bad content.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/core/SceneObject.h"

class SceneManager {
public:
    // Asset roots: assets/ of the game always; tests add their own (--assets DIR), searched first.
    static void setGameAssetRoot(std::filesystem::path root);
    static void addAssetRoot(std::filesystem::path root);
    static void clearExtraAssetRoots();
    static const std::vector<std::filesystem::path>& assetRoots();

    // Scene names in build-index order, from build.json of the asset roots.
    static const std::vector<std::string>& buildList();
    // Why the scene list cannot be used (no file, not a list of names, no scene in it); empty when
    // it is fine. The game cannot start without one.
    static const std::string& buildListError();
    static int buildIndexOf(std::string_view name);

    // Requests a load at the end of this frame (or at once outside a frame with loadNow).
    static void loadScene(std::string_view nameOrPath);
    static void loadScene(int buildIndex);
    // Loads at once; fails (and writes the reason as one error line) when the scene cannot be
    // loaded, leaving the current scene as it was.
    static Result<> loadNow(std::string_view nameOrPathOrIndex);
    static Result<> loadNow(int buildIndex);

    static std::string activeSceneName();
    static int activeSceneIndex();

    // A template asset by name (assets/templates/NAME.json), loaded once and cached; empty with an
    // error line when it cannot be loaded.
    static Ref<SceneObject> templateObject(std::string_view name);
    static void releaseUnusedAssets();
    // Forgets cached templates and file-path build indexes (restart).
    static void reset();
};
