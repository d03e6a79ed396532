#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/media/MaterialLibrary.h"
#include "platform/scene/AssetFile.h"
#include "platform/scene/BoundedFile.h"
#include "platform/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace {
// What a request resolved to: the file, the name it loads as and its build index (-1: the next
// free one, given when the load succeeds).
struct Target {
    fs::path file;
    std::string name;
    int index = -1;
    // Set for a scene given by path: its name is unknown until the file is parsed, so loadTarget
    // fills it in.
    bool nameFromFile = false;
};

struct State {
    fs::path gameRoot = fs::path(CURBSIDE_SOURCE_DIR) / "assets";
    std::vector<fs::path> extraRoots;
    std::vector<fs::path> roots;  // extra roots first, then the game's
    bool buildRead = false;
    std::vector<std::string> build;
    std::string buildError;                  // why the scene list is unusable, empty when it is fine
    std::map<std::string, int> indexOfFile;  // canonical file -> index given on its first load
    std::map<int, Target> byAssignedIndex;
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> templates;
    std::vector<std::string> templatesLoading;  // to refuse a template that contains itself
    std::string chainFailure;                   // the loop or too deep chain found in the load going on
};

// Never destroyed: cached template trees hold handles, and the handle table may be gone by the
// time statics are torn down.
State& state() {
    static State* s = [] {
        auto* st = new State;
        st->roots = {st->gameRoot};
        return st;
    }();
    return *s;
}

// Must run after each change to extraRoots or gameRoot, since lookups walk the merged list only.
void rebuildRoots() {
    State& s = state();
    s.roots = s.extraRoots;
    s.roots.push_back(s.gameRoot);
}

// The largest scene, template or scene list read: many times the city's, and far below what a file
// that is no scene at all can make the game hold.
constexpr std::uintmax_t kMaxSceneFileBytes = std::uintmax_t{64} << 20;

// Scene and template files and build.json are JSON: a file that starts with anything but an object
// or an array is refused before it is read whole.
Result<std::string> readFile(const fs::path& file) {
    Result<bool> found = AssetFile::isFile(file);
    if (!found) return found.failure();
    if (!*found) return Failure("no file '" + file.string() + "'");
    return BoundedFile::read(file, kMaxSceneFileBytes, [](std::string_view head, std::uintmax_t) {
        const std::size_t first = head.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos || head[first] == '{' || head[first] == '[') return std::string();
        const auto c = static_cast<unsigned char>(head[first]);
        return std::string("not JSON (it starts with ") +
               (std::isprint(c) ? "'" + std::string(1, head[first]) + "'" : std::string("a byte that is no text")) +
               ")";
    });
}

// Gives one file one key however its path is spelled, so "a/../b.json" and "b.json" share an
// index. When the path cannot be resolved on disk, the key falls back to a purely textual
// clean-up.
std::string canonicalKey(const fs::path& file) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(file, ec), ec);
    return ec ? file.lexically_normal().string() : c.string();
}

// At most nine digits, so the largest word, 999999999, still fits the int that std::stoi returns
// in resolve(). A longer run of digits is looked up as a scene name instead.
bool isIndexWord(std::string_view s) {
    return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isPathWord(std::string_view s) {
    // The size test comes first because size() - 5 would wrap around on a shorter word.
    return s.find('/') != std::string_view::npos || (s.size() >= 5 && s.substr(s.size() - 5) == ".json");
}

// Yields -1 for a file that has not been given an index of its own; the build list is not
// consulted here.
int assignedIndexOf(const fs::path& file) {
    auto it = state().indexOfFile.find(canonicalKey(file));
    return it == state().indexOfFile.end() ? -1 : it->second;
}

Result<Target> resolveName(std::string_view name) {
    const auto& build = SceneManager::buildList();
    auto listed = std::find(build.begin(), build.end(), name);
    int index = listed == build.end() ? -1 : static_cast<int>(listed - build.begin());
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return Failure("no scene named '" + std::string(name) + "'");
    std::string fileName = std::string(name) + ".json";
    for (const fs::path& root : state().roots) {
        fs::path file = root / "scenes" / fileName;
        Result<bool> found = AssetFile::isFile(file);
        if (!found) return Failure("scene '" + std::string(name) + "': " + found.why());
        if (!*found) continue;
        Target t;
        t.file = file;
        t.name = std::string(name);
        t.index = index >= 0 ? index : assignedIndexOf(file);
        return t;
    }
    if (index >= 0)
        return Failure("scene '" + std::string(name) + "' (build index " + std::to_string(index) +
                       ") has no file scenes/" + fileName);
    return Failure("no scene named '" + std::string(name) + "'");
}

// Indexes below the list's size go through the name lookup, so extra roots can still supply the
// file. Higher ones must have been given by an earlier load; a negative index is in neither place
// and fails.
Result<Target> resolveIndex(int index) {
    const auto& build = SceneManager::buildList();
    if (index >= 0 && index < static_cast<int>(build.size()))
        return resolveName(build[static_cast<std::size_t>(index)]);
    auto it = state().byAssignedIndex.find(index);
    if (it == state().byAssignedIndex.end()) return Failure("no scene at build index " + std::to_string(index));
    return it->second;
}

Result<Target> resolve(std::string_view word) {
    if (isIndexWord(word)) return resolveIndex(std::stoi(std::string(word)));
    if (!isPathWord(word)) return resolveName(word);
    fs::path file{std::string(word)};
    Result<bool> found = AssetFile::isFile(file);
    if (!found) return found.failure();
    if (!*found) return Failure("no scene file '" + file.string() + "'");
    Target t;
    t.file = file;
    t.nameFromFile = true;
    t.index = assignedIndexOf(file);
    return t;
}

Result<Ref<SceneObject>> loadTemplate(std::string_view name);

// The callback closes the loop between parsing and loadTemplate, which makes a loader of its own
// for each template it parses.
SceneLoader makeLoader() {
    return SceneLoader([](std::string_view name) { return loadTemplate(name); });
}

// Loads at once; fails, with the current scene as it was, when the scene cannot be loaded.
Result<> loadTarget(const Target& t) {
    if (!Engine::exists()) return Failure("cannot load a scene: no engine is running");
    // A load inside another load's walk would destroy the scene being walked.
    static bool walking = false;
    if (walking)
        return Failure(
            fmt::format("cannot load '{}' at once while a scene is loading; loadScene defers it to the frame's end",
                        t.file.string()));
    // Reading and parsing both finish before the engine or the index tables are touched, so a
    // failure up to here leaves the running scene alone.
    Result<std::string> text = readFile(t.file);
    if (!text) return text.failure();
    SceneLoader loader = makeLoader();
    Result<SceneLoader::Scene> parsed = loader.parseScene(*text, t.file.string());
    if (!parsed) return parsed.failure();
    SceneLoader::Scene& scene = *parsed;
    State& s = state();
    std::string name = t.name;
    if (t.nameFromFile) name = scene.name.empty() ? t.file.stem().string() : scene.name;
    int index = t.index;
    // Looked up again because a deferred load was resolved earlier, and another load of the same
    // file may have given it an index since.
    if (index < 0) index = assignedIndexOf(t.file);
    if (index < 0) {
        index = static_cast<int>(SceneManager::buildList().size());
        // Takes the first number past both the list and the indexes already given. With three
        // listed scenes, the first unlisted one gets 3 and the next gets max(3, 3 + 1) = 4.
        if (!s.byAssignedIndex.empty()) index = std::max(index, s.byAssignedIndex.rbegin()->first + 1);
        s.indexOfFile[canonicalKey(t.file)] = index;
        // The stored copy has its name settled, so a later load by this index uses the same name
        // even if the file's "name" has changed.
        Target kept = t;
        kept.name = name;
        kept.nameFromFile = false;
        kept.index = index;
        s.byAssignedIndex[index] = kept;
    }
    walking = true;
    Engine::get().installScene(std::move(scene.roots), std::move(name), index);
    walking = false;
    return {};
}

// A template name stays inside templates/: no absolute path, no "..", no backslash.
bool safeTemplateName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    // Compares whole path parts, so "cars/../x" is refused while "cars/a..b" is accepted.
    for (const auto& part : fs::path(std::string(name)))
        if (part == "..") return false;
    return true;
}

// Both paths are canonical, with symlinks followed, before they are compared. For folder
// /g/templates, a link to /g/other/x.json gives the relative path ../other/x.json, whose first
// part shows that it is outside. A path that cannot be resolved, such as a dangling link, counts
// as outside.
bool insideFolder(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    fs::path f = fs::canonical(file, ec);
    if (ec) return false;
    fs::path d = fs::canonical(folder, ec);
    if (ec) return false;
    fs::path rel = f.lexically_relative(d);
    return !rel.empty() && *rel.begin() != "..";
}

// A template loads the templates it names inside its own load, so a chain of them nests that deep
// on the stack; no content comes near this, as children's depth is bounded too.
constexpr std::size_t kMaxTemplateDepth = 32;

// The templates loading now, outermost first, then `next`: "A -> B -> C".
std::string templateChain(const std::vector<std::string>& loading, std::string_view next) {
    std::string chain;
    for (const std::string& t : loading) chain += "'" + t + "' -> ";
    return chain + "'" + std::string(next) + "'";
}

Result<Ref<SceneObject>> loadTemplate(std::string_view name) {
    State& s = state();
    if (auto it = s.templates.find(name); it != s.templates.end()) {
        if (!it->second->isDestroyed()) return Ref<SceneObject>(it->second.get());
        s.templates.erase(it);
    }
    if (name.empty()) return Failure("a template reference names no template");
    if (!safeTemplateName(name)) return Failure("template name '" + std::string(name) + "' leaves the asset root");
    if (std::find(s.templatesLoading.begin(), s.templatesLoading.end(), name) != s.templatesLoading.end()) {
        s.chainFailure =
            "template '" + std::string(name) + "' contains itself: " + templateChain(s.templatesLoading, name);
        return Failure(s.chainFailure);
    }
    fs::path file;
    for (const fs::path& root : s.roots) {
        fs::path folder = root / "templates";
        fs::path candidate = folder / (std::string(name) + ".json");
        std::error_code ec;
        fs::file_status status = fs::symlink_status(candidate, ec);
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
            return Failure("template '" + std::string(name) + "': cannot read " + candidate.string() + " (" +
                           AssetFile::reason(ec) + ")");
        if (!fs::exists(status)) continue;
        if (!insideFolder(candidate, folder))
            return Failure("template name '" + std::string(name) + "' leaves the asset root");
        file = candidate;
        break;
    }
    if (file.empty()) return Failure("no template named '" + std::string(name) + "'");
    if (s.templatesLoading.size() >= kMaxTemplateDepth) {
        s.chainFailure = fmt::format("{}: templates nest more than {} deep: {}", file.string(), kMaxTemplateDepth,
                                     templateChain(s.templatesLoading, name));
        return Failure(s.chainFailure);
    }
    Result<std::string> text = readFile(file);
    if (!text) return text.failure();
    s.templatesLoading.emplace_back(name);
    SceneLoader loader = makeLoader();
    Result<std::unique_ptr<SceneObject>> root = loader.parseTemplate(*text, file.string());
    s.templatesLoading.pop_back();
    if (!root) {
        // A loop or a chain too deep is told once, as found, not wrapped again by every template the
        // chain passes on the way out; the outermost adds where it was named.
        if (s.chainFailure.empty()) return root.failure();
        if (!s.templatesLoading.empty()) return Failure(s.chainFailure);
        s.chainFailure.clear();
        return root.failure();
    }
    (*root)->markTemplateAsset();
    Ref<SceneObject> ref(root->get());
    s.templates[std::string(name)] = std::move(*root);
    return ref;
}

// The cache holds roots only, so a reference to a child deep inside a template has to be traced up
// to its root to match an entry.
const SceneObject* rootOf(const SceneObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

// Adds the root of each template asset that the value refers to, going down through nested lists
// and records. Null references and objects that are not template assets add nothing.
void noteTemplates(const Value& v, std::set<const SceneObject*>& used) {
    const SceneObject* o = nullptr;
    if (v.kind == ValueKind::Object)
        o = v.object.get();
    else if (v.kind == ValueKind::Component && v.component)
        o = &v.component->object();
    else if (v.kind == ValueKind::List || v.kind == ValueKind::Record)
        for (const Value& x : v.list) noteTemplates(x, used);
    if (o && o->isTemplateAsset()) used.insert(rootOf(o));
}

void noteTemplatesOf(const SceneObject& o, std::set<const SceneObject*>& used) {
    for (const auto& c : o.components()) {
        if (c->isDestroyed()) continue;
        for (const FieldInfo* f : c->classInfo().allFields()) {
            // Only these kinds can hold a reference, directly or nested, so the other fields are
            // not read at all.
            ValueKind k = f->type->kind;
            if (k == ValueKind::Object || k == ValueKind::Component || k == ValueKind::List || k == ValueKind::Record)
                noteTemplates(f->get(c.get()), used);
        }
    }
}

void noteTemplatesOfTree(const SceneObject& o, std::set<const SceneObject*>& used) {
    noteTemplatesOf(o, used);
    for (const auto& ch : o.children()) noteTemplatesOfTree(*ch, used);
}
}  // namespace

void SceneManager::setGameAssetRoot(std::filesystem::path root) {
    state().gameRoot = std::move(root);
    // The list comes from the game root, so a new one forces a fresh read; extra roots have no say
    // in it and leave the flag alone.
    state().buildRead = false;
    rebuildRoots();
}

void SceneManager::addAssetRoot(std::filesystem::path root) {
    state().extraRoots.push_back(std::move(root));
    rebuildRoots();
}

void SceneManager::clearExtraAssetRoots() {
    state().extraRoots.clear();
    rebuildRoots();
}

const std::vector<std::filesystem::path>& SceneManager::assetRoots() { return state().roots; }

const std::vector<std::string>& SceneManager::buildList() {
    State& s = state();
    if (s.buildRead) return s.build;
    s.buildRead = true;
    // The game's shared materials are defined with its scene list, before any scene names them.
    fs::path materials = s.gameRoot / "materials.json";
    if (Result<bool> found = AssetFile::isFile(materials); !found) {
        Log::error(found.why());
    } else if (*found) {
        Result<> loaded = MaterialLibrary::loadFile(materials.string());
        if (!loaded) Log::error(loaded.why());  // it names the file
    }
    fs::path file = s.gameRoot / "build.json";
    if (Result<std::string> text = readFile(file); !text) {
        s.buildError = "no scene list: " + text.why();
    } else if (Result<std::vector<std::string>> names = SceneLoader::parseNameList(*text); !names) {
        s.build.clear();
        s.buildError = file.string() + ": " + names.why();
    } else {
        s.build = std::move(*names);
        s.buildError = s.build.empty() ? file.string() + ": names no scene" : std::string();
    }
    if (!s.buildError.empty()) Log::error(s.buildError);
    return s.build;
}

const std::string& SceneManager::buildListError() {
    // Forces the read, because the error text is only filled in by it.
    buildList();
    return state().buildError;
}

int SceneManager::buildIndexOf(std::string_view name) {
    const auto& build = buildList();
    for (std::size_t i = 0; i < build.size(); ++i)
        if (build[i] == name) return static_cast<int>(i);
    // Unlisted scenes are found only after their first load; if several share a name, the lowest
    // index wins.
    for (const auto& [index, t] : state().byAssignedIndex)
        if (t.name == name) return index;
    return -1;
}

// A load at the end of this frame (or of the next one to run).
static void requestLoad(const Target& t) {
    if (!Engine::exists()) {
        Log::error("cannot load a scene: no engine is running");
        return;
    }
    // The target is captured by value because the caller's copy is gone by the end of the frame.
    // With no caller left to return to, a failure can only be logged.
    Engine::get().requestAtEndOfFrame([t] {
        if (Result<> loaded = loadTarget(t); !loaded) Log::error(loaded.why());
    });
}

void SceneManager::loadScene(std::string_view nameOrPath) {
    // A path does not consult the list while being resolved, so it is read here, which also
    // defines the shared materials before the scene is parsed.
    buildList();
    Result<Target> t = resolve(nameOrPath);
    if (!t) {
        Log::errorf("cannot load scene: {}", t.why());
        return;
    }
    requestLoad(*t);
}

void SceneManager::loadScene(int buildIndex) {
    Result<Target> t = resolveIndex(buildIndex);
    if (!t) {
        Log::errorf("cannot load scene: {}", t.why());
        return;
    }
    requestLoad(*t);
}

// The reason of a failed load is written as the one error line the caller is promised.
static Result<> loadLogged(const Result<Target>& t) {
    if (!t) {
        Log::errorf("cannot load scene: {}", t.why());
        return t.failure();
    }
    Result<> loaded = loadTarget(*t);
    if (!loaded) Log::error(loaded.why());
    return loaded;
}

// Reads the list first for the same reason as loadScene; the int overload needs no such call
// because resolveIndex makes it.
Result<> SceneManager::loadNow(std::string_view nameOrPathOrIndex) {
    buildList();
    return loadLogged(resolve(nameOrPathOrIndex));
}

Result<> SceneManager::loadNow(int buildIndex) { return loadLogged(resolveIndex(buildIndex)); }

std::string SceneManager::activeSceneName() { return Engine::exists() ? Engine::get().sceneName() : std::string(); }

int SceneManager::activeSceneIndex() { return Engine::exists() ? Engine::get().sceneIndex() : -1; }

Ref<SceneObject> SceneManager::templateObject(std::string_view name) {
    Result<Ref<SceneObject>> root = loadTemplate(name);
    if (!root) {
        Log::error(root.why());
        return {};
    }
    return *root;
}

// Marks from the live objects, inactive ones included, then sweeps the cache. Only references held
// in registered component fields count; a Ref kept elsewhere does not hold a template in the
// cache.
void SceneManager::releaseUnusedAssets() {
    State& s = state();
    std::set<const SceneObject*> used;
    if (Engine::exists()) {
        Engine::get().forEachObject(
            [&](SceneObject& o) {
                noteTemplatesOf(o, used);
                return false;
            },
            /*includeInactive=*/true);
    }
    // A template kept by a live object keeps the templates it refers to in turn.
    std::vector<const SceneObject*> todo(used.begin(), used.end());
    // Follows references until no new template turns up. If a live object refers to A and A to B,
    // A is popped first, B is added, and popping B adds nothing. The insert test queues each
    // template once, so the loop ends.
    while (!todo.empty()) {
        const SceneObject* t = todo.back();
        todo.pop_back();
        std::set<const SceneObject*> more;
        noteTemplatesOfTree(*t, more);
        for (const SceneObject* m : more)
            if (used.insert(m).second) todo.push_back(m);
    }
    for (auto it = s.templates.begin(); it != s.templates.end();)
        it = used.count(it->second.get()) ? std::next(it) : s.templates.erase(it);
}

void SceneManager::reset() {
    State& s = state();
    s.templates.clear();
    s.templatesLoading.clear();
    s.chainFailure.clear();
    s.indexOfFile.clear();
    s.byAssignedIndex.clear();
    s.buildRead = false;
    s.build.clear();
    s.buildError.clear();
}

// A restart forgets cached templates and the build indexes given to scenes loaded by path.
REGISTER_CLASS(SceneManager, void) { c.onAppStart(&SceneManager::reset); }
