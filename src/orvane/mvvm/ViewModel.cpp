/*
 * Keeps named entries per model and links models outward, from the nearest one above a node to the
 * global one. On waking, a model first publishes the members of its node's components as entries
 * and then scans node names below it for bindings. Each frame it schedules one pass at the end of
 * the frame that updates dirty entries. The global model, the builtin tables and the registered
 * classes are state shared by all models; classes may be registered before or after Initialize.
 */
#include "orvane/mvvm/ViewModel.h"

#include <map>

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "orvane/mvvm/BindingNames.h"
#include "orvane/mvvm/View.h"

namespace VelloMVVM {

namespace {

struct Registry {
    engine::Ref<ViewModel> global;
    // The global model's address: while it is being destroyed its handle already reads as gone.
    const ViewModel* globalRaw = nullptr;
    engine::Connection sceneHook;
    std::map<std::string, AttrHandler> attrs;
    std::map<std::string, SetterInfo> setters;
    struct Class {
        MvvmClass type;
        // Filled at the first publish and then reused, so a later global model publishes the same
        // table.
        std::shared_ptr<MemberTable> statics;
    };
    std::vector<Class> classes;
};

Registry& R() {
    // Built on first use, so classes can be registered however early the first call comes.
    static Registry registry;
    return registry;
}

void RegisterBuiltinsOf(Registry::Class& c) {
    if (!c.type.builtins) return;
    BuiltinTable table(R().attrs, R().setters);
    c.type.builtins(table);
}

void PublishStaticsOf(Registry::Class& c,
                      const std::function<void(const std::shared_ptr<const MemberTable>&)>& publish) {
    if (!c.type.statics) return;
    if (!c.statics) {
        // Static members are always there: the table has no owner to outlive.
        c.statics = std::make_shared<MemberTable>();
        c.type.statics(*c.statics);
    }
    publish(c.statics);
}

}  // namespace

// --- the framework ---

void ViewModel::Initialize(engine::World* world) {
    // May be called again: the builtin tables are rebuilt from scratch each time, but an existing
    // global model is kept along with its entries.
    Registry& r = R();
    // Our own builtins first, then the game's classes: a later name replaces an earlier one.
    r.attrs.clear();
    r.setters.clear();
    BuiltinTable table(r.attrs, r.setters);
    Builtins::Register(table);
    for (auto& c : r.classes) RegisterBuiltinsOf(c);
    engine::ComponentRegistry::Register<ViewModel>("ViewModel");

    if (r.global.Get()) return;
    engine::World* w = world ? world : engine::World::Current();
    if (!w) {
        engine::Log::Error("ViewModel.Initialize has no world to live in");
        return;
    }
    r.sceneHook = w->sceneLoaded.Connect([w](const std::string&) {
        ViewModel* g = global();
        if (!g) return;
        // The copy holds the roots alive and keeps the loop valid while a scan runs handlers that
        // may change the tree.
        for (const auto& root : std::vector<std::shared_ptr<engine::Node>>(w->SceneRoot().Children())) {
            // A root with a model of its own was scanned by that model.
            if (!root->GetComponent<ViewModel>()) g->FindAndAttachViews(*root);
        }
    });
    engine::Node* node = w->PersistentRoot().CreateChild("[GlobalViewModel]");
    ViewModel* model = node->AddComponent<ViewModel>();
    r.global = model;
    r.globalRaw = model;
    for (auto& c : r.classes)
        PublishStaticsOf(
            c, [model](const std::shared_ptr<const MemberTable>& t) { model->Publish(t, nullptr); });
}

void ViewModel::Shutdown() {
    Registry& r = R();
    r.sceneHook.Disconnect();
    if (ViewModel* g = r.global.Get()) {
        engine::Node* node = g->GetNode();
        // Forgotten before the node is destroyed: global() answers null from here on, and the
        // model's own clean-up no longer takes itself for the global one.
        r.global = {};
        r.globalRaw = nullptr;
        if (node) node->Destroy();
    }
    r.attrs.clear();
    r.setters.clear();
    // The classes go too, so they must be registered again before the next Initialize if they are
    // to take part.
    r.classes.clear();
}

ViewModel* ViewModel::global() {
    return R().global.Get();
}

void ViewModel::SetGlobal(const std::string& name, Value value) {
    if (ViewModel* g = global()) g->Set(name, std::move(value));
}

// Creates the entry when the global model lacks it; the answer is null only without a global
// model.
ViewData* ViewModel::GetGlobalData(const std::string& name) {
    ViewModel* g = global();
    return g ? &g->GetViewData(name) : nullptr;
}

void ViewModel::RegisterClass(MvvmClass type) {
    Registry& r = R();
    r.classes.push_back(Registry::Class{std::move(type), nullptr});
    // Before Initialize the class is merely stored, and Initialize does the rest. Afterwards its
    // builtins and statics take effect here at once.
    ViewModel* g = global();
    if (!g) return;
    RegisterBuiltinsOf(r.classes.back());
    PublishStaticsOf(r.classes.back(),
                     [g](const std::shared_ptr<const MemberTable>& t) { g->Publish(t, nullptr); });
}

const AttrHandler* ViewModel::FindAttr(const std::string& name) {
    auto it = R().attrs.find(name);
    return it == R().attrs.end() ? nullptr : &it->second;
}

const SetterInfo* ViewModel::FindAssignment(const std::string& name) {
    auto it = R().setters.find(name);
    return it == R().setters.end() ? nullptr : &it->second;
}

// --- one model ---

ViewModel::~ViewModel() {
    // Repeats the work of OnDestroy; after that has run, the entries have no bindings left and
    // this does nothing more.
    DetachAllView();
    Registry& r = R();
    if (r.globalRaw == this) {
        r.sceneHook.Disconnect();
        r.global = {};
        r.globalRaw = nullptr;
    }
}

// The entries are held by pointer, so references to them survive growth of the list. Callers look
// the name up first: a second entry of the same name would take over the index while the first
// stayed in the list.
ViewData& ViewModel::Create(const std::string& name) {
    auto& data = _data.emplace_back(std::make_unique<ViewData>(name));
    index_[name] = data.get();
    return *data;
}

ViewData* ViewModel::FindViewData(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second;
}

ViewData& ViewModel::GetViewData(const std::string& name) {
    if (ViewData* d = FindViewData(name)) return *d;
    ViewData& created = Create(name);
    // Bindings that resolved to an outer entry of this name must now find the nearer one. The new
    // entry is already indexed when they look again. Only the nearest outer entry needs this,
    // since it already hid those further out.
    for (ViewModel* outer = parent(); outer; outer = outer->parent()) {
        if (ViewData* shadowed = outer->FindViewData(name)) {
            shadowed->Reset();
            break;
        }
    }
    return created;
}

// Looks outward without creating anything on the way. If "score" is found nowhere, it is created
// in the outermost model, so no outer entry can be shadowed and no Reset is needed.
ViewData& ViewModel::GetViewDataInParent(const std::string& name) {
    ViewModel* model = this;
    while (true) {
        if (ViewData* d = model->FindViewData(name)) return *d;
        ViewModel* outer = model->parent();
        if (!outer) return model->Create(name);
        model = outer;
    }
}

// Looks in this model only, not in outer ones; false means no entry, while an entry holding null
// gives true.
bool ViewModel::TryGet(const std::string& name, Value& out) const {
    const ViewData* d = FindViewData(name);
    if (!d) return false;
    out = d->value();
    return true;
}

void ViewModel::DetachAllView() {
    // Entries and their values stay; only the bindings let go.
    for (auto& d : _data) d->Clear();
}

ViewModel* ViewModel::parent() {
    ViewModel* g = global();
    if (this == g) return nullptr;
    engine::Node* node = GetNode();
    if (ViewModel* remembered = _parent.Get()) {
        // Still valid while it is the global model or still above this object (objects move).
        if (remembered == g || (node && remembered->GetNode() && node->IsDescendantOf(remembered->GetNode())))
            return remembered;
        _parent = {};
    }
    if (!node || !node->Parent()) return nullptr;
    // Starts at the parent node, because a search from this node could find this very model.
    ViewModel* found = node->Parent()->GetComponentInParent<ViewModel>();
    if (!found) found = g;
    // Only a hit is remembered, so a model without an outer one searches again at the next call.
    if (found) _parent = found;
    return found;
}

void ViewModel::UpdateViewData() {
    // Entries made during the pass (a binding may create some) are updated in the same pass.
    for (size_t i = 0; i < _data.size(); ++i) _data[i]->Update();
}

void ViewModel::Publish(const std::shared_ptr<const MemberTable>& table, const void* target) {
    for (const MemberInfo& m : table->All()) {
        if (m.mvvm) {
            ViewData& entry = GetViewData(m.PublishedName());
            if (m.kind == MemberKind::Method) {
                // The callable carries the table and the target along with the method, so that it
                // can be called from the entry's value alone.
                entry.SetValue(CallablePtr(std::make_shared<Callable>(Callable{m.method, table, target})));
            } else {
                // The value is taken over before the mirror is added, so this first value is not
                // written straight back into the member it came from.
                entry.SetValue(m.get ? m.get() : Value());
                if (m.set) entry.AddDataRef(DataRef{m.name, m.type ? m.type->name : "object", table, m.set});
            }
        }
        // Comes after the mirror: for a settable member published under its own name, a stored
        // value that differs from the current one is thereby written into the member as well.
        if (m.storage && m.kind != MemberKind::Method)
            GetViewData(m.name).KeepStorage(m.storage->defaultValue);
    }
}

void ViewModel::Awake() {
    if (created_) return;
    created_ = true;
    engine::Node* node = GetNode();
    lastParent_ = node->Parent();
    // Members are published before the scan below, so bindings attached by it find entries that
    // already have values. Components without members fail the cast and are passed over.
    for (const auto& component : std::vector<std::shared_ptr<engine::Component>>(node->Components())) {
        if (component->Destroyed()) continue;
        if (auto* object = dynamic_cast<MvvmObject*>(component.get()))
            Publish(object->Members(), object->Identity());
    }
    FindAndAttachViews(*node);
}

void ViewModel::LateUpdate(float) {
    if (GetNode()->Parent() != lastParent_) OnParentChanged();
    // At most one pass is pending; once it has run, the next frame update schedules another.
    if (frameUpdate_.Pending()) return;
    // The callback holds a handle instead of `this`, so it does nothing if the model is gone by
    // then.
    engine::Ref<ViewModel> self(this);
    // At the end of the frame, so that what timers and tweens set this frame shows this frame.
    frameUpdate_ = GetWorld()->Timers().AtEndOfFrame(*GetNode(), [self] {
        if (ViewModel* model = self.Get()) model->UpdateViewData();
    });
}

void ViewModel::OnParentChanged() {
    engine::Node* node = GetNode();
    if (!node) return;
    lastParent_ = node->Parent();
    // Names may resolve to other outer models in the new place, so the bindings are dropped and
    // the remembered parent forgotten before the names are scanned again.
    DetachAllView();
    _parent = {};
    FindAndAttachViews(*node);
}

void ViewModel::OnDestroy() {
    // Bindings must forget the entries while these still exist.
    DetachAllView();
    frameUpdate_.Cancel();
    Registry& r = R();
    if (r.globalRaw == this) {
        r.sceneHook.Disconnect();
        r.global = {};
        r.globalRaw = nullptr;
    }
}

void ViewModel::FindAndAttachViews(engine::Node& node) {
    // Some names bind the parent instead of the node itself. At a root there is no parent, so such
    // bindings are skipped, but the children are still scanned.
    engine::Node* object = BindsParent(node.Name()) ? node.Parent() : &node;
    if (object) {
        for (const BindingName& binding : FindBindingNames(node.Name())) ScanBinding(node, *object, binding);
    }
    for (const auto& child : std::vector<std::shared_ptr<engine::Node>>(node.Children())) {
        // A child with its own model is left out with everything below it: that model scans its
        // own part of the tree.
        if (child->IsDestroying() || child->GetComponent<ViewModel>()) continue;
        FindAndAttachViews(*child);
    }
}

// Tries three meanings in turn: an expression goes to the object's view, a known attribute name
// runs its handler, and anything else must name a component or the object itself. A handler
// therefore wins over a component of the same name.
void ViewModel::ScanBinding(engine::Node& node, engine::Node& object, const BindingName& binding) {
    if (binding.form == BindingForm::Expression) {
        View::GetOrAdd(object).AddAssignment(binding.attribute, binding.value);
        return;
    }
    if (const AttrHandler* handler = FindAttr(binding.attribute)) {
        // Copied: a handler may register builtins and so replace itself.
        AttrHandler run = *handler;
        run(*this, object, binding.value);
        return;
    }
    Value component;
    if (binding.attribute == kObjectComponentName) {
        component = ObjectValue(object);
    } else if (engine::Component* c = FindComponentByName(object, binding.attribute)) {
        component = ObjectValue(*c);
    } else {
        engine::Log::Error("cmd parser component error: '" + binding.attribute + "' at '" + node.Name() +
                           "'");
        return;
    }
    // The found object is set under the given name and then also written into equally named
    // members of the components beside this model.
    Set(binding.value, component);
    for (const auto& own : std::vector<std::shared_ptr<engine::Component>>(GetNode()->Components())) {
        if (own->Destroyed()) continue;
        auto members = ComponentMembers::Of(*own);
        const MemberInfo* m = members->Find(binding.value, MemberKind::Field);
        // A field that can be written comes first, then a property; a component with neither is
        // skipped. A failed write is logged and the remaining components are still tried.
        if (!m || !m->set) m = members->Find(binding.value, MemberKind::Property);
        if (!m || !m->set) continue;
        if (!m->set(component)) {
            engine::Log::Error(fmt::format("Error Convert {0}:{1} to {2} @{3}", component.ToText(),
                                           component.TypeName(), m->type ? m->type->name : "object",
                                           binding.value));
        }
    }
}

// --- ViewDynamic ---

std::optional<Value> ViewDynamic::Get(const std::string& name) const {
    ViewModel* model = model_.Get();
    Value v;
    // No value means that the model is gone or has no such entry; an entry holding null still
    // comes back as a value.
    if (!model || !model->TryGet(name, v)) return std::nullopt;
    return v;
}

void ViewDynamic::Set(const std::string& name, Value value) {
    SetMember(name, std::move(value));
}

void ViewDynamic::SetMember(const std::string& name, Value value) const {
    // Writes after the model is gone are dropped silently.
    if (ViewModel* model = model_.Get()) model->Set(name, std::move(value));
}

bool ViewDynamic::Has(const std::string& name) const {
    ViewModel* model = model_.Get();
    return model && model->FindViewData(name);
}

}  // namespace VelloMVVM
