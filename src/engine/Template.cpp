/*
 * Turns a JSON tree into a detached tree of nodes and hands it to a parent. Load finds the JSON
 * among definitions, parsed files or the assets folder, and BuildNode walks it recursively,
 * expanding includes and filling in layout and components. References and closing actions met on
 * the way are queued in the TemplateBuild of that one call, and Finish works through them once the
 * tree is complete. A thread-local pointer to the context in use, set and put back by Scope, lets
 * log lines name the node being read. The cache is shared and guarded by its mutex.
 */
#include "engine/Template.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/RunScope.h"
#include "engine/World.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Deeper trees than this are authoring mistakes (or hostile files); stopping keeps the stack safe.
constexpr int kMaxDepth = 200;
// The changes written beside an include are copied into the included tree, a recursive copy.
constexpr int kMaxOverrideDepth = 64;
// The game's biggest screen has a few hundred nodes; includes that multiply (each template including the
// previous one twice) would otherwise build millions.
constexpr int kMaxNodes = 50000;

// How deep `value` nests, looking no deeper than `stopAbove` + 1 levels (so the walk itself is bounded).
int DepthUpTo(const json& value, int stopAbove) {
    // A scalar counts 0 and an empty list or object 1, so {"layout":{"pos":[1,2]}} is 3 deep: the
    // outer object, the layout and the list.
    if (!value.is_structured()) return 0;
    if (stopAbove < 0) return 1;
    int deepest = 0;
    for (const auto& item : value) deepest = std::max(deepest, DepthUpTo(item, stopAbove - 1));
    return deepest + 1;
}

// A field's value for a log line: scalars as written, lists and objects by kind only.
std::string Shown(const json& value) {
    // The replace handler below matters for scalars: by default dump throws on a string that isn't
    // valid UTF-8, and a log line must not end the build.
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Null while no Scope is open on this thread. ReadLayout dereferences it, so it may only run
// inside the Scope of a node.
thread_local TemplateContext* tCurrent = nullptr;

// Trees are held as shared pointers to const, so one already handed out by Load survives a cleared
// or replaced entry. `root` is the assets folder that `files` was read from; `definitions` don't
// depend on it. std::less<> allows lookups by string_view without building a string.
struct Cache {
    std::mutex mutex;
    std::string root;
    std::map<std::string, std::shared_ptr<const json>, std::less<>> files;
    std::map<std::string, std::shared_ptr<const json>, std::less<>> definitions;
};

Cache& TheCache() {
    static RunLocal<Cache> cache;
    return cache;
}

}  // namespace

// Everything one outermost build collects: the contexts of its template files, the references waiting
// for the tree to be complete, and the chain of includes (to catch a template that includes itself).
struct TemplateBuild {
    // `requester` is the node that was current when the reference was queued. Finish makes it
    // current again, so that a failure is logged under the node that asked and not under the last
    // one built.
    struct Pending {
        TemplateContext* context;
        NodeRef requester;
        std::string reference;
        std::function<void(Node&)> assign;
    };
    // Held by pointer because `pending`, `after` and the loaders' callbacks keep raw context
    // addresses, which must not move when this vector grows.
    std::vector<std::unique_ptr<TemplateContext>> contexts;
    std::vector<Pending> pending;
    std::vector<std::pair<TemplateContext*, std::function<void()>>> after;
    // A stack of the names being expanded at this moment, not of those used so far: two siblings
    // may include the same template.
    std::vector<std::string> includes;
    // An include counts twice, once for the node that names the template and once for the
    // template's root.
    int nodes = 0;

    // Uses plain `new` because the constructor is private: this struct is a friend of the context,
    // std::make_unique is not.
    TemplateContext& NewContext(std::string name, Node& root) {
        contexts.push_back(
            std::unique_ptr<TemplateContext>(new TemplateContext(*this, std::move(name), root)));
        return *contexts.back();
    }

    // An ordinary child comes with its parent's `ctx` and an empty `fileName`. The root of a
    // template comes with a null `ctx` and gets a context of its own. Null is returned for a node
    // that can't be built; the caller carries on with the siblings.
    std::shared_ptr<Node> BuildNode(TemplateContext* ctx, const json& j, Node* parent,
                                    std::string_view fileName, int depth);
    void ReadLayout(Node& node, const json& layout);
    void ReadComponents(TemplateContext& ctx, Node& node, const json& components);
    void Finish();
};

namespace {

// Sets the context (and its node and part) that log lines of loaders refer to, for one scope.
class Scope {
  public:
    // The old node and part are copied in the initializers, before the body overwrites them.
    // `node` is taken by value, so a caller may pass the very field that `current` refers to, as
    // ReadLayout does.
    Scope(TemplateContext* ctx, NodeRef node, std::string part, NodeRef& current, std::string& currentPart)
        : previous_(tCurrent),
          current_(current),
          currentPart_(currentPart),
          savedNode_(current),
          savedPart_(currentPart) {
        tCurrent = ctx;
        current = std::move(node);
        currentPart = std::move(part);
    }
    // Runs on `continue`, return and exception alike. Scopes must close in reverse order of
    // opening, and the context must outlive them, since two members refer into it.
    ~Scope() {
        tCurrent = previous_;
        current_ = savedNode_;
        currentPart_ = savedPart_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    TemplateContext* previous_;
    NodeRef& current_;
    std::string& currentPart_;
    NodeRef savedNode_;
    std::string savedPart_;
};

// The overrides written beside "template" are laid over the included tree: plain fields replace, the
// layout is merged field by field, components are merged into the first unmatched component of the
// same type (or added), children are added after the template's own.
json MergeInclude(json base, const json& over) {
    // A base that is no object passes through unchanged; BuildNode then logs it under the
    // template's name.
    if (!base.is_object()) return base;
    for (const auto& [key, value] : over.items()) {
        // Copying this key would make the merged tree include the same template again. A
        // "template" of the base itself stays, so a template may be built on top of another.
        if (key == "template") continue;
        // Merged one level deep: a base with "pos" and "size" under an override with only "pos"
        // keeps its "size". If either side is not an object the override replaces the base's
        // layout whole.
        if (key == "layout" && value.is_object() && base.contains("layout") && base["layout"].is_object()) {
            base["layout"].update(value);
        } else if (key == "components" && value.is_array()) {
            // operator[] creates a null entry when the base has no components; the next line turns
            // that, or any other non-list, into an empty list.
            json& comps = base["components"];
            if (!comps.is_array()) comps = json::array();
            // Sized before anything is added, so added components are never merge targets. With a
            // base of Text, Image, Text and three Text overrides, the first goes into index 0, the
            // second into index 2 and the third is appended.
            std::vector<bool> used(comps.size(), false);
            for (const auto& oc : value) {
                bool merged = false;
                const auto type = oc.is_object() ? oc.find("type") : oc.end();
                if (oc.is_object() && type != oc.end()) {
                    for (size_t i = 0; i < used.size() && !merged; ++i) {
                        if (used[i] || !comps[i].is_object()) continue;
                        const auto baseType = comps[i].find("type");
                        if (baseType != comps[i].end() && *baseType == *type) {
                            // Replaces whole fields: a list or object inside the component is not
                            // merged further.
                            comps[i].update(oc);
                            used[i] = merged = true;
                        }
                    }
                }
                // Entries that are no object or have no type end up here too, and ReadComponents
                // logs them when the merged tree is built.
                if (!merged) comps.push_back(oc);
            }
        } else if (key == "children" && value.is_array()) {
            json& children = base["children"];
            if (!children.is_array()) children = json::array();
            for (const auto& c : value) children.push_back(c);
        } else {
            base[key] = value;
        }
    }
    return base;
}

// While a child is being checked its own Scope isn't open yet, so Where() names its parent.
// Without a context or parent only the template's name is left to show.
std::string Describe(const TemplateContext* ctx, const Node* parent, std::string_view fileName) {
    if (ctx && parent) return ctx->Where();
    return fileName.empty() ? std::string("(tree)") : std::string(fileName);
}

}  // namespace

// --- TemplateContext ---

TemplateContext::TemplateContext(TemplateBuild& build, std::string name, Node& root)
    : build_(build), name_(std::move(name)), root_(root.Ref()) {}

TemplateContext* TemplateContext::Current() {
    return tCurrent;
}

// Climbs from the node to this template's root and prints the names in reverse. The root itself is
// shown as the template's name, giving "Menu/Panel/Button" for a Button two levels down in "Menu".
// For an included template the path starts at its own root, not at the outermost one; a null node
// gives the name alone.
std::string TemplateContext::WhereOf(const Node* node) const {
    const Node* root = root_.Get();
    std::vector<const Node*> chain;
    for (const Node* n = node; n && n != root; n = n->Parent()) chain.push_back(n);
    std::string out = !name_.empty() ? name_ : (root ? root->Name() : std::string());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->Name();
    return out;
}

std::string TemplateContext::Where() const {
    return WhereOf(current_.Get());
}

bool TemplateContext::IsReference(const json& value) {
    return value.is_string() && value.get_ref<const std::string&>().starts_with('@');
}

bool TemplateContext::ResolveNode(const json& reference, std::function<void(Node&)> assign) {
    if (!IsReference(reference)) {
        if (reference.is_null()) return false;  // an unset reference
        Log::Error(fmt::format("[Template] '{}' in '{}' is not a reference (\"@path/to/node\")",
                               Shown(reference), Where()));
        return false;
    }
    // The text is copied because the JSON may be a merged include, a temporary that is gone before
    // Finish runs. True therefore means queued, not found.
    build_.pending.push_back({this, current_, reference.get<std::string>(), std::move(assign)});
    return true;
}

// The callback keeps `target` by reference until Finish, so it must be a field that stays in
// place, not a local of the loader. An absent key leaves it untouched and gives false.
bool TemplateContext::Link(const json& fields, std::string_view key, NodeRef& target) {
    const json* value = Field(fields, key);
    return value && ResolveNode(*value, [&target](Node& n) { target = n.Ref(); });
}

// The list gets its full size first, so indices match the JSON: for ["@a", 5, "@b"] entry 1 stays
// empty and "@b" still lands in entry 2. The vector must not be shrunk before Finish, which writes
// by index.
bool TemplateContext::LinkList(const json& fields, std::string_view key, std::vector<NodeRef>& targets) {
    return ForEachListed(
        fields, key, [&targets](size_t count) { targets.assign(count, NodeRef()); },
        [this, &targets](size_t i, const json& reference) {
            ResolveNode(reference, [&targets, i](Node& n) { targets[i] = n.Ref(); });
        });
}

bool TemplateContext::ForEachListed(const json& fields, std::string_view key,
                                    const std::function<void(size_t)>& sized,
                                    const std::function<void(size_t, const json&)>& each) {
    const json* value = Field(fields, key);
    if (!value) return false;
    if (!value->is_array()) return NotAList(key);
    sized(value->size());
    for (size_t i = 0; i < value->size(); ++i) each(i, (*value)[i]);
    return true;
}

void TemplateContext::AfterBuild(std::function<void()> action) {
    build_.after.emplace_back(this, std::move(action));
}

// One null for both "not an object" and "no such key". The pointer leads into `fields` and is
// valid only as long as that is.
const json* TemplateContext::Field(const json& fields, std::string_view key) {
    if (!fields.is_object()) return nullptr;
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

// Turns a type such as engine::Text into "Text". The demangled buffer is malloc'ed and belongs to
// the caller, hence the copy and the free; when demangling fails the raw name is used and free
// gets null, which does nothing.
std::string TemplateContext::TypeLabel(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool TemplateContext::NotAList(std::string_view key) {
    LogFieldError(key, "must be a list of references");
    return false;
}

void TemplateContext::LogMissingComponent(Node& node, const std::string& type) {
    Log::Error(
        fmt::format("[Template] reference to '{}' in '{}' finds no {}", WhereOf(&node), Where(), type));
}

// --- building ---

std::shared_ptr<Node> TemplateBuild::BuildNode(TemplateContext* ctx, const json& j, Node* parent,
                                               std::string_view fileName, int depth) {
    if (!j.is_object()) {
        Log::Error(
            fmt::format("[Template] a node in '{}' is not a JSON object", Describe(ctx, parent, fileName)));
        return nullptr;
    }
    if (depth > kMaxDepth) {
        Log::Error(fmt::format("[Template] '{}' is nested too deeply", Describe(ctx, parent, fileName)));
        return nullptr;
    }
    // Equality makes this log once: the call that finds the count at the limit writes the line,
    // and the increment below takes it past the limit for the calls after it.
    if (nodes == kMaxNodes) {
        Log::Error(fmt::format("[Template] '{}' builds more than {} nodes; the rest is left out",
                               Describe(ctx, parent, fileName), kMaxNodes));
    }
    if (++nodes > kMaxNodes) return nullptr;
    if (auto include = j.find("template"); include != j.end()) {
        if (!include->is_string()) {
            Log::Error(fmt::format("[Template] \"template\" in '{}' must be a template name",
                                   Describe(ctx, parent, fileName)));
            return nullptr;
        }
        const std::string name = include->get<std::string>();
        // Checked before MergeInclude, whose copying recurses as deep as the overrides go. The
        // including object itself counts as the first level.
        if (DepthUpTo(j, kMaxOverrideDepth) > kMaxOverrideDepth) {
            Log::Error(fmt::format("[Template] the changes to '{}' in '{}' are nested too deeply", name,
                                   Describe(ctx, parent, fileName)));
            return nullptr;
        }
        // If A includes B and B includes A, the stack holds A and B when A comes up again, and the
        // expansion ends here.
        if (std::find(includes.begin(), includes.end(), name) != includes.end()) {
            Log::Error(fmt::format("[Template] template '{}' includes itself", name));
            return nullptr;
        }
        auto base = Template::Load(name);
        if (!base) return nullptr;
        includes.push_back(name);
        // The merge works on a copy, so the cached tree stays as it was. The null context gives
        // the included file its own, and the overrides are part of that merged tree: a "@path"
        // written beside the include is looked up from the included root, not from the including
        // file's.
        auto node = BuildNode(nullptr, MergeInclude(*base, j), parent, name, depth + 1);
        includes.pop_back();
        return node;
    }

    std::string name = fileName.empty() ? "Node" : std::string(fileName);
    if (auto n = j.find("name"); n != j.end()) {
        if (n->is_string())
            name = n->get<std::string>();
        else
            Log::Error(fmt::format("[Template] field 'name' in '{}' must be a text",
                                   Describe(ctx, parent, fileName)));
    }
    auto node = Node::Make(name);
    // Attached before anything of it is read, so that Where() can already climb from it to the
    // root.
    if (parent) parent->AddChild(node);
    // Only the root of a template opens a context; nodes below it share that one, and "@" means
    // this root for them.
    if (!ctx || !fileName.empty()) ctx = &NewContext(std::string(fileName), *node);

    // Stays open while the children are built. Each child moves the current node of the same
    // context to itself and puts this one back afterwards.
    Scope scope(ctx, node->Ref(), "", ctx->current_, ctx->part_);
    bool active = true;
    if (ReadField(j, "active", active)) node->SetActive(active);
    if (auto layout = j.find("layout"); layout != j.end()) {
        if (layout->is_object())
            ReadLayout(*node, *layout);
        else
            LogFieldError("layout", "must be an object");
    }
    // Components are created before the node's children exist, which is one reason why references
    // wait for Finish.
    if (auto components = j.find("components"); components != j.end()) {
        if (components->is_array())
            ReadComponents(*ctx, *node, *components);
        else
            LogFieldError("components", "must be a list");
    }
    if (auto children = j.find("children"); children != j.end()) {
        if (children->is_array()) {
            for (const auto& child : *children) BuildNode(ctx, child, node.get(), {}, depth + 1);
        } else {
            LogFieldError("children", "must be a list");
        }
    }
    return node;
}

void TemplateBuild::ReadLayout(Node& node, const json& layout) {
    NodeRef& current = tCurrent->current_;
    // Keeps the current node and changes only the part, so field errors in here are logged against
    // "layout".
    Scope scope(tCurrent, current, "layout", current, tCurrent->part_);
    Transform& t = node.Layout();
    // Read from general to specific, later keys winning. An "anchor" sets both corners, "stretch":
    // true overrides it with (0, 0) to (1, 1), and "anchorMin" or "anchorMax" then replaces one
    // corner. "stretch": false changes nothing.
    Vec2 anchor;
    if (ReadField(layout, "anchor", anchor)) t.anchorMin = t.anchorMax = anchor;
    bool stretch = false;
    if (ReadField(layout, "stretch", stretch) && stretch) {
        t.anchorMin = {0, 0};
        t.anchorMax = {1, 1};
    }
    ReadField(layout, "anchorMin", t.anchorMin);
    ReadField(layout, "anchorMax", t.anchorMax);
    ReadField(layout, "pos", t.anchoredPosition);
    ReadField(layout, "size", t.sizeDelta);
    ReadField(layout, "pivot", t.pivot);
    ReadField(layout, "scale", t.localScale);
    ReadField(layout, "rotation", t.localRotation);
}

// Each entry is judged alone: a malformed or unknown one is logged and skipped, and the rest are
// still created in list order.
void TemplateBuild::ReadComponents(TemplateContext& ctx, Node& node, const json& components) {
    for (const auto& c : components) {
        if (!c.is_object()) {
            Log::Error(fmt::format("[Template] a component in '{}' is not a JSON object", ctx.Where()));
            continue;
        }
        const auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            Log::Error(fmt::format("[Template] a component without a \"type\" in '{}'", ctx.Where()));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        if (!ComponentRegistry::Has(typeName)) {
            Log::Error(fmt::format("[Template] unknown component type '{}' in '{}'", typeName, ctx.Where()));
            continue;
        }
        Scope scope(&ctx, node.Ref(), typeName, ctx.current_, ctx.part_);
        Component* component = ComponentRegistry::Create(typeName, node, c, ctx);
        bool enabled = true;
        // Applied after Create has had the whole entry, and only if it gave a component.
        if (component && ReadField(c, "enabled", enabled)) component->SetEnabled(enabled);
    }
}

// Runs once per outermost build. References go first and the AfterBuild actions second, so an
// action can rely on the links that were found.
void TemplateBuild::Finish() {
    // Index loops: an assignment may queue more.
    for (size_t i = 0; i < pending.size(); ++i) {
        // Moved out of the vector, because the callback may queue another reference and the
        // growing vector would move its elements.
        auto p = std::move(pending[i]);
        Node* root = p.context->Root();
        Scope scope(p.context, p.requester, "", p.context->current_, p.context->part_);
        // Drops the "@": "@Panel/Title" is searched as "Panel/Title" from the root of the
        // requester's own template.
        const std::string_view path = std::string_view(p.reference).substr(1);
        Node* target = root ? root->Find(path) : nullptr;
        if (!target) {
            Log::Error(fmt::format("[Template] reference '{}' in '{}' finds no node", p.reference,
                                   p.context->Where()));
            continue;
        }
        // A callback that throws a std::exception costs only its own reference; the loop goes on.
        try {
            p.assign(*target);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("[Template] reference '{}' in '{}' failed: {}", p.reference,
                                   p.context->Where(), e.what()));
        }
    }
    pending.clear();
    for (size_t i = 0; i < after.size(); ++i) {
        auto [ctx, action] = std::move(after[i]);
        // AfterBuild records no node, so the template's root is the current one while its action
        // runs.
        Scope scope(ctx, ctx->Root() ? ctx->Root()->Ref() : NodeRef(), "", ctx->current_, ctx->part_);
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("[Template] finishing '{}' failed: {}", ctx->Where(), e.what()));
        }
    }
    after.clear();
}

// --- Template ---

std::shared_ptr<Node> Template::Build(const json& tree, std::string_view templateName) {
    // The contexts die with this object on return, so a loader must not keep its TemplateContext
    // beyond the build.
    TemplateBuild build;
    // Puts the outermost template on the stack, so that including itself is caught at the first
    // attempt.
    if (!templateName.empty()) build.includes.emplace_back(templateName);
    auto root = build.BuildNode(nullptr, tree, nullptr, templateName, 0);
    if (root) build.Finish();
    return root;
}

std::shared_ptr<Node> Template::Build(std::string_view name) {
    auto tree = Load(name);
    if (!tree) return nullptr;
    return Build(*tree, name);
}

Node* Template::Instantiate(const json& tree, Node* parent, std::string_view templateName) {
    // The parent is settled before building, so nothing is built when there is no place for it.
    if (!parent) {
        World* world = World::Current();
        if (!world) {
            Log::Error(fmt::format("[Template] no parent for '{}' and no world to place it in",
                                   templateName.empty() ? std::string_view("(tree)") : templateName));
            return nullptr;
        }
        parent = &world->SceneRoot();
    }
    auto root = Build(tree, templateName);
    if (!root) return nullptr;
    return parent->AddChild(std::move(root));
}

Node* Template::Instantiate(std::string_view name, Node* parent) {
    auto tree = Load(name);
    if (!tree) return nullptr;
    return Instantiate(*tree, parent, name);
}

// Looks among definitions, then cached files, then on disk. The lock is let go while reading and
// parsing, so two threads may parse the same file; the later result replaces the earlier and both
// stay valid. Failures are not remembered: a missing template is searched for, and logged, on each
// call.
std::shared_ptr<const json> Template::Load(std::string_view name) {
    auto& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.definitions.find(name); it != cache.definitions.end()) return it->second;
    }
    // Another assets folder means other files.
    const std::string root = Resources::Root().value_or("");
    {
        std::lock_guard lock(cache.mutex);
        // Only parsed files depend on the folder; definitions stay.
        if (cache.root != root) {
            cache.files.clear();
            cache.root = root;
        }
        if (auto it = cache.files.find(name); it != cache.files.end()) return it->second;
    }
    const auto path = Resources::Find(name, {"ui"}, {".json"});
    const auto text = path ? Resources::ReadFile(*path) : std::nullopt;
    if (!text) {
        Log::Error(fmt::format("[Template] template '{}' not found", name));
        return nullptr;
    }
    auto tree = std::make_shared<json>();
    std::string error;
    if (!ParseJson(*text, *tree, error, JsonLimits{.comments = true})) {
        Log::Error(fmt::format("[Template] template '{}' is not valid JSON: {}", name, error));
        return nullptr;
    }
    std::shared_ptr<const json> parsed = std::move(tree);
    std::lock_guard lock(cache.mutex);
    cache.files[std::string(name)] = parsed;
    return parsed;
}

// Defining a name again replaces its tree for later loads; holders of the old one keep it.
void Template::Define(std::string name, json tree) {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.definitions[std::move(name)] = std::make_shared<const json>(std::move(tree));
}

void Template::Undefine(std::string_view name) {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // Found first and erased by iterator, as looking up by string_view works for find. An unknown
    // name is ignored.
    if (auto it = cache.definitions.find(name); it != cache.definitions.end()) cache.definitions.erase(it);
}

void Template::ClearCache() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.files.clear();
}

void Template::Reset() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.files.clear();
    cache.definitions.clear();
}

}  // namespace engine
