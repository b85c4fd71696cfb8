/*
 * Gives view models, engine components and nodes tables of named members, through which their data
 * can be read, written and called by name. A view model declares its table once and keeps it,
 * while components and nodes get a new one on each request, filled from declarers registered by
 * type. Accessors hold plain pointers or references to their target, so each table also carries a
 * weak link to the target's lifetime, to be checked before an accessor runs. PrepareArguments fits
 * the values of a call to a method's parameters.
 */
#include "orvane/mvvm/Members.h"

#include <map>
#include <typeindex>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace VelloMVVM {

// --- MemberInfo / MemberTable ---

MemberInfo& MemberInfo::Defaults(std::vector<std::optional<Value>> defaults) {
    // Does nothing on a member that is no method. Entries match parameters from the first on and
    // surplus ones are dropped; an empty entry leaves its parameter required, so {nullopt, 5}
    // makes just the second one optional.
    if (!method) return *this;
    for (size_t i = 0; i < defaults.size() && i < method->parameters.size(); ++i)
        method->parameters[i].defaultValue = std::move(defaults[i]);
    return *this;
}

MemberInfo& MemberInfo::ParameterNames(std::vector<std::string> names) {
    if (!method) return *this;
    for (size_t i = 0; i < names.size() && i < method->parameters.size(); ++i)
        method->parameters[i].name = std::move(names[i]);
    return *this;
}

MemberInfo& MemberTable::Add(MemberKind kind, std::string name, const TypeDesc* type) {
    MemberInfo& m = members_.emplace_back();
    m.kind = kind;
    m.name = std::move(name);
    m.type = type;
    return m;
}

MemberInfo& MemberTable::RawMethod(std::string name, std::vector<Parameter> parameters,
                                   std::function<Value(std::vector<Value>&)> invoke) {
    // Add receives a copy of the name, because the original is moved into the MethodInfo next.
    MemberInfo& m = Add(MemberKind::Method, name, nullptr);
    m.method =
        std::make_shared<MethodInfo>(MethodInfo{std::move(name), std::move(parameters), std::move(invoke)});
    return m;
}

// The kind is part of the key, so a field and a method may share a name. Among equal entries the
// first added wins.
const MemberInfo* MemberTable::Find(std::string_view name, MemberKind kind) const {
    for (const MemberInfo& m : members_)
        if (m.kind == kind && m.name == name) return &m;
    return nullptr;
}

// A callable without an owner depends on no object and lives as long as it has a method.
bool Callable::Alive() const {
    return method && (!owner || owner->Alive());
}

// --- MvvmObject ---

MvvmObject::MvvmObject() : life_(std::make_shared<const int>(0)) {}
// A copy gets its own life token and no member table, since the source's accessors are bound to
// the source and would act on the wrong object.
MvvmObject::MvvmObject(const MvvmObject&) : life_(std::make_shared<const int>(0)) {}
MvvmObject::~MvvmObject() = default;

// Builds the table on the first request and returns the same one afterwards. The const_cast is
// needed because the declared setters and methods may change the object.
std::shared_ptr<const MemberTable> MvvmObject::Members() const {
    if (!members_) {
        // The link is weak, so a table held elsewhere does not keep the object alive; it expires
        // when the object's destructor releases life_.
        members_ = std::make_shared<MemberTable>(std::weak_ptr<const void>(life_));
        const_cast<MvvmObject*>(this)->DeclareMembers(*members_);
    }
    return members_;
}

std::string MvvmObject::MvvmTypeName() const {
    if (const engine::Component* c = AsComponent()) {
        // A type name of plain "Component" counts as no name of its own, and the C++ class name is
        // used instead.
        const std::string name = c->TypeName();
        if (name != "Component") return name;
    }
    return Tavrin::ShortTypeName(typeid(*this));
}

// A cast across the class hierarchy: it succeeds for an object that derives from both MvvmObject
// and Component, and gives null for others.
engine::Component* MvvmObject::AsComponent() const {
    return dynamic_cast<engine::Component*>(const_cast<MvvmObject*>(this));
}

// --- values standing for components and nodes ---

namespace {

// Holds its component weakly, so that view data never keeps a destroyed component's memory in use.
class ComponentObject : public MvvmObject {
  public:
    // The component must already be owned by a shared_ptr, or shared_from_this throws. raw_ keeps
    // the address for Identity after the component has gone.
    explicit ComponentObject(engine::Component& c)
        : component_(std::static_pointer_cast<engine::Component>(c.shared_from_this())), raw_(&c) {}
    std::shared_ptr<const MemberTable> Members() const override {
        if (engine::Component* c = AsComponent()) return ComponentMembers::Of(*c);
        static const auto none = std::make_shared<const MemberTable>();
        return none;
    }
    std::string MvvmTypeName() const override {
        if (engine::Component* c = AsComponent()) {
            if (auto* own = dynamic_cast<MvvmObject*>(c)) return own->MvvmTypeName();
            const std::string name = c->TypeName();
            if (name != "Component") return name;
            return Tavrin::ShortTypeName(typeid(*c));
        }
        return "Component";
    }
    // The address is never dereferenced. It lets two wrappers made separately for one component be
    // recognised as the same object.
    const void* Identity() const override { return raw_; }
    engine::Component* AsComponent() const override {
        // A component marked as destroyed counts as gone even while something still owns it. The
        // local shared_ptr ends on return, so callers should use the pointer at once and not store
        // it.
        auto c = component_.lock();
        return c && !c->Destroyed() ? c.get() : nullptr;
    }
    engine::Node* AsNode() const override {
        engine::Component* c = AsComponent();
        return c ? c->GetNode() : nullptr;
    }

  private:
    std::weak_ptr<engine::Component> component_;
    const void* raw_;
};

class NodeObject : public MvvmObject {
  public:
    explicit NodeObject(engine::Node& n) : node_(n.shared_from_this()), raw_(&n) {}
    std::shared_ptr<const MemberTable> Members() const override {
        if (engine::Node* n = AsNode()) return ComponentMembers::OfNode(*n);
        static const auto none = std::make_shared<const MemberTable>();
        return none;
    }
    std::string MvvmTypeName() const override { return "Node"; }
    std::string ToText() const override {
        engine::Node* n = AsNode();
        return n ? n->Name() : std::string("Node");
    }
    const void* Identity() const override { return raw_; }
    // Stays null even though a node has components: this is how ValueTraits tells a node from a
    // component, whose AsNode also gives a node.
    engine::Component* AsComponent() const override { return nullptr; }
    engine::Node* AsNode() const override { return node_.lock().get(); }

  private:
    std::weak_ptr<engine::Node> node_;
    const void* raw_;
};

using Declarer = std::function<void(engine::Component&, MemberTable&)>;

// A local static exists from its first use, so registering works even during the start-up of other
// source files.
std::map<std::type_index, Declarer>& Declarers() {
    static std::map<std::type_index, Declarer> declarers;
    return declarers;
}

// Registered on first use: a static initialiser in a static library could be dropped by the linker.
void EnsureEngineMembers() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, because RegisterType calls this function first; a registration
    // passing through it would otherwise recurse without end.
    done = true;
    // These accessors capture the component by reference and may run only while it exists, which
    // the table's weak link made in Of lets a caller check.
    ComponentMembers::Register<engine::Text>([](engine::Text& t, MemberTable& m) {
        m.Property(
            "text", [&t] { return t.text; }, [&t](const std::string& s) { t.text = s; });
        m.Property(
            "color", [&t] { return t.color; }, [&t](engine::Color c) { t.color = c; });
        m.Property(
            "alpha", [&t] { return t.Alpha(); }, [&t](float a) { t.SetAlpha(a); });
        m.Property(
            "fontSize", [&t] { return t.fontSize; }, [&t](float s) { t.fontSize = s; });
        m.Property(
            "bold", [&t] { return t.bold; }, [&t](bool b) { t.bold = b; });
    });
    ComponentMembers::Register<engine::Image>([](engine::Image& i, MemberTable& m) {
        m.Property(
            "sprite", [&i] { return i.sprite; }, [&i](const std::string& s) { i.sprite = s; });
        m.Property(
            "color", [&i] { return i.color; }, [&i](engine::Color c) { i.color = c; });
        m.Property(
            "alpha", [&i] { return i.Alpha(); }, [&i](float a) { i.SetAlpha(a); });
        m.Property(
            "fillAmount", [&i] { return i.fillAmount; }, [&i](float f) { i.fillAmount = f; });
        m.Property(
            "raycastTarget", [&i] { return i.raycastTarget; }, [&i](bool b) { i.raycastTarget = b; });
    });
    ComponentMembers::Register<engine::Button>([](engine::Button& b, MemberTable& m) {
        m.Property(
            "interactable", [&b] { return b.interactable; }, [&b](bool v) { b.interactable = v; });
    });
}

}  // namespace

// Makes a new wrapper on each call, so compare such values by Identity and not by the wrapper's
// address.
Value ObjectValue(engine::Component& component) {
    return ObjectPtr(std::make_shared<ComponentObject>(component));
}
Value ObjectValue(engine::Node& node) {
    return ObjectPtr(std::make_shared<NodeObject>(node));
}

// The engine's own declarers go in first. A later registration for the same type then replaces the
// built-in one, instead of being overwritten by it on first use.
void ComponentMembers::RegisterType(const std::type_info& type,
                                    std::function<void(engine::Component&, MemberTable&)> declare) {
    EnsureEngineMembers();
    Declarers()[std::type_index(type)] = std::move(declare);
}

// A component that is itself an MvvmObject supplies its own table, without the "enabled" property
// or a registered declarer. Any other gets a fresh table, which does not keep it alive.
std::shared_ptr<const MemberTable> ComponentMembers::Of(engine::Component& component) {
    if (auto* own = dynamic_cast<MvvmObject*>(&component)) return own->Members();
    EnsureEngineMembers();
    auto table = std::make_shared<MemberTable>(std::weak_ptr<const void>(component.shared_from_this()));
    engine::Component* c = &component;
    table->Property(
        "enabled", [c] { return c->Enabled(); }, [c](bool b) { c->SetEnabled(b); });
    // Matches the exact runtime type: a class derived from Text has "enabled" alone until it is
    // registered itself.
    auto it = Declarers().find(std::type_index(typeid(component)));
    if (it != Declarers().end()) it->second(component, *table);
    return table;
}

std::shared_ptr<const MemberTable> ComponentMembers::OfNode(engine::Node& node) {
    auto table = std::make_shared<MemberTable>(std::weak_ptr<const void>(node.shared_from_this()));
    engine::Node* n = &node;
    // The parameter name serves the error about a missing argument, which would otherwise give its
    // position, 1.
    table->Method("SetActive", [n](bool active) { n->SetActive(active); }).ParameterNames({"value"});
    table->Property(
        "name", [n] { return n->Name(); }, [n](const std::string& s) { n->SetName(s); });
    table->ReadOnlyProperty("activeSelf", [n] { return n->ActiveSelf(); });
    table->ReadOnlyProperty("activeInHierarchy", [n] { return n->ActiveInHierarchy(); });
    return table;
}

std::string ComponentName(const engine::Component& component) {
    const std::string name = component.TypeName();
    return name != "Component" ? name : Tavrin::ShortTypeName(typeid(component));
}

// Searches this node alone, not its children, and returns the first live match or null. The node
// keeps ownership of the component.
engine::Component* FindComponentByName(const engine::Node& node, std::string_view name) {
    for (const auto& c : node.Components())
        if (!c->Destroyed() && ComponentName(*c) == name) return c.get();
    return nullptr;
}

// On success out holds exactly one value per parameter, and surplus arguments are ignored. A
// failed conversion returns false with out partly filled, while a missing argument without a
// default raises EvalError.
bool PrepareArguments(const MethodInfo& method, const std::vector<Value>& given, std::vector<Value>& out,
                      Value* failedArgument, const TypeDesc** failedType) {
    out.clear();
    out.reserve(method.parameters.size());
    for (size_t i = 0; i < method.parameters.size(); ++i) {
        const Parameter& p = method.parameters[i];
        // Missing means past the end of the list: with two parameters and one argument the second
        // takes its default, unconverted. A null that was passed counts as given and goes through
        // ConvertTo.
        if (i >= given.size()) {
            if (!p.defaultValue) {
                throw EvalError("Method " + method.name + " needs an argument for parameter " +
                                (p.name.empty() ? std::to_string(i + 1) : p.name));
            }
            out.push_back(*p.defaultValue);
            continue;
        }
        Value converted;
        if (!ConvertTo(given[i], *p.type, converted)) {
            if (failedArgument) *failedArgument = given[i];
            if (failedType) *failedType = p.type;
            return false;
        }
        out.push_back(std::move(converted));
    }
    return true;
}

// --- nodes as member types ---

const TypeDesc& ValueTraits<engine::NodeRef>::Type() {
    static const TypeDesc type{TypeKind::Object, "Node", [](MvvmObject& o) { return o.AsNode() != nullptr; }};
    return type;
}
Value ValueTraits<engine::NodeRef>::To(const engine::NodeRef& n) {
    engine::Node* node = n.Get();
    return node ? ObjectValue(*node) : Value();
}
// Null is accepted and clears the reference. On failure, such as a node that no longer exists, out
// is left unchanged.
bool ValueTraits<engine::NodeRef>::From(const Value& v, engine::NodeRef& out) {
    if (v.IsNull()) {
        out = engine::NodeRef();
        return true;
    }
    if (v.Kind() != ValueKind::Object) return false;
    engine::Node* n = v.AsObject()->AsNode();
    // The second test is needed because a component also answers AsNode; without it a component
    // would pass as the node it sits on.
    if (!n || v.AsObject()->AsComponent()) return false;
    out = n->Ref();
    return true;
}

}  // namespace VelloMVVM
