#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Node.h"

namespace engine {

struct TemplateBuild;

/// What a component loader knows about the template being built, and its way to reach other nodes of it.
///
/// References are strings "@path/to/node": the path of child names from the root of the template file
/// the component sits in ("@" alone is that root). They can only be resolved once the whole tree exists,
/// so they are queued here and resolved in a second pass, before the tree is placed under its parent
/// (so before any Awake). A reference that finds nothing is logged and its target left as it was.
class TemplateContext {
  public:
    TemplateContext(const TemplateContext&) = delete;
    TemplateContext& operator=(const TemplateContext&) = delete;

    /// The name of the template file (or definition) being built; "" for a tree given as JSON.
    const std::string& TemplateName() const { return name_; }
    /// The root node of this template file (an included template has its own root).
    Node* Root() const { return root_.Get(); }
    /// The node whose components are being loaded.
    Node* CurrentNode() const { return current_.Get(); }
    /// What of the current node is being read: a component type name, or "layout".
    const std::string& CurrentPart() const { return part_; }
    /// "Template/path/of/node" of the current node, for log lines.
    std::string Where() const;

    static bool IsReference(const nlohmann::json& value);
    /// Queues `assign` to run with the node `reference` names. False (logged) when `reference` is not a
    /// reference string.
    bool ResolveNode(const nlohmann::json& reference, std::function<void(Node&)> assign);
    /// The same for a component of type T on that node (the first one).
    template <class T>
    bool ResolveComponent(const nlohmann::json& reference, std::function<void(T&)> assign) {
        const std::string type = TypeLabel(typeid(T));
        return ResolveNode(reference, [this, type, assign = std::move(assign)](Node& node) {
            if (T* c = node.GetComponent<T>())
                assign(*c);
            else
                LogMissingComponent(node, type);
        });
    }
    /// Reads fields[key] (when present) as a reference into `target`.
    bool Link(const nlohmann::json& fields, std::string_view key, NodeRef& target);
    template <class T>
    bool Link(const nlohmann::json& fields, std::string_view key, Ref<T>& target) {
        const auto* value = Field(fields, key);
        return value && ResolveComponent<T>(*value, [&target](T& c) { target = Ref<T>(&c); });
    }
    /// Reads fields[key] (when present) as an array of references; `targets` gets one entry per element,
    /// empty where the reference finds nothing.
    template <class T>
    bool LinkList(const nlohmann::json& fields, std::string_view key, std::vector<Ref<T>>& targets) {
        return ForEachListed(
            fields, key, [&targets](size_t count) { targets.assign(count, Ref<T>()); },
            [this, &targets](size_t i, const nlohmann::json& reference) {
                ResolveComponent<T>(reference, [&targets, i](T& c) { targets[i] = Ref<T>(&c); });
            });
    }
    bool LinkList(const nlohmann::json& fields, std::string_view key, std::vector<NodeRef>& targets);
    /// Runs `action` after every reference of the build has been resolved (still before any Awake).
    void AfterBuild(std::function<void()> action);

    /// The context whose components are being loaded on this thread, or null.
    static TemplateContext* Current();

  private:
    friend class Template;
    friend struct TemplateBuild;
    TemplateContext(TemplateBuild& build, std::string name, Node& root);
    static const nlohmann::json* Field(const nlohmann::json& fields, std::string_view key);
    // The walk over fields[key] behind LinkList, kept out of the header so that it needs no full json:
    // `sized` gets the element count, then `each` every element in order.
    bool ForEachListed(const nlohmann::json& fields, std::string_view key,
                       const std::function<void(size_t)>& sized,
                       const std::function<void(size_t, const nlohmann::json&)>& each);
    static std::string TypeLabel(const std::type_info& type);
    bool NotAList(std::string_view key);
    void LogMissingComponent(Node& node, const std::string& type);
    std::string WhereOf(const Node* node) const;

    TemplateBuild& build_;
    std::string name_;
    NodeRef root_;
    NodeRef current_;
    std::string part_;
};

/// Node trees described in JSON ("templates"); the format is written up for designers in
/// docs/templates.md. Named templates are the files assets/ui/NAME.json (see Resources), or trees given
/// to Define, which win over files. Parsed files are cached until ClearCache or a change of assets folder.
/// The cache and the definitions belong to the run (RunScope): a new app parses its files afresh.
///
/// Building never throws and never crashes on bad input: a malformed node, component or field is logged
/// ("[Template] …") and skipped; a template that is missing or isn't JSON gives nothing (null) and a line.
///
/// The tree is built detached, references are resolved, and only then is it placed under its parent: the
/// components' Awake/OnEnable run at that moment, with their fields loaded. Main thread only.
class Template {
  public:
    /// Builds `tree` and places it last under `parent` (null: the current world's scene root).
    /// Answers the new root, or null when nothing could be built.
    static Node* Instantiate(const nlohmann::json& tree, Node* parent, std::string_view templateName = {});
    static Node* Instantiate(std::string_view name, Node* parent);
    static Node* Instantiate(const std::string& name, Node* parent) {
        return Instantiate(std::string_view(name), parent);
    }
    static Node* Instantiate(const char* name, Node* parent) {
        return Instantiate(std::string_view(name), parent);
    }

    /// Builds a detached tree (its components asleep until it is placed in a world).
    static std::shared_ptr<Node> Build(const nlohmann::json& tree, std::string_view templateName = {});
    static std::shared_ptr<Node> Build(std::string_view name);
    static std::shared_ptr<Node> Build(const std::string& name) { return Build(std::string_view(name)); }
    static std::shared_ptr<Node> Build(const char* name) { return Build(std::string_view(name)); }

    /// The JSON of a named template (definition or file), or null (logged) when missing or not JSON.
    static std::shared_ptr<const nlohmann::json> Load(std::string_view name);
    /// Makes a named template from code; it hides a file of the same name.
    static void Define(std::string name, nlohmann::json tree);
    static void Undefine(std::string_view name);
    /// Forgets the parsed files (definitions stay).
    static void ClearCache();
    /// Forgets parsed files and definitions (tests).
    static void Reset();
};

}  // namespace engine
