#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "orvane/mvvm/BindingNames.h"
#include "orvane/mvvm/Builtins.h"
#include "orvane/mvvm/Members.h"
#include "orvane/mvvm/ViewData.h"

namespace engine {
class World;
}

namespace VelloMVVM {

/// What a class of the game registers without an instance: its static methods marked as builtin
/// attribute handlers or setters, and its static members published into the global model.
struct MvvmClass {
    std::string name;
    std::function<void(BuiltinTable&)> builtins;
    std::function<void(MemberTable&)> statics;
};

/// A set of named view data entries attached to a scene object. Views below the object bind to them
/// through expressions in object names; an entry that changes marks its bindings dirty, and the model
/// applies them once, at the end of the frame, while its object is active.
///
/// Models form a tree along the scene tree, with one global model at the root: a name a nearer model
/// lacks is looked up in the enclosing ones. When the model wakes (its object first active in a world),
/// every component of its object that is an MvvmObject publishes its marked members into it, and the
/// model scans its subtree for bindings.
///
/// Main thread only. Before Initialize there is no global model and no builtin.
class ViewModel : public engine::Component, public MvvmObject {
  public:
    ViewModel() = default;
    ~ViewModel() override;
    const char* TypeName() const override { return "ViewModel"; }

    // --- the framework ---
    /// Registers the builtins and the registered classes' builtins, makes the global model
    /// "[GlobalViewModel]" (surviving scene loads) in `world` (the current one when null), publishes the
    /// classes' static members into it, and from then on scans every loaded scene's root objects.
    /// Calling it again while the global model lives only renews the registrations.
    static void Initialize(engine::World* world = nullptr);
    /// Destroys the global model and forgets every registration (tests, shutdown).
    static void Shutdown();
    /// The global model, or null before Initialize (or once its object is gone).
    static ViewModel* global();
    static void SetGlobal(const std::string& name, Value value);
    template <class T>
    static T GetGlobal(const std::string& name) {
        ViewModel* g = global();
        return g ? g->Get<T>(name) : T{};
    }
    /// The global model's entry, created when missing; null without a global model.
    static ViewData* GetGlobalData(const std::string& name);
    /// Adds a class to those Initialize examines (examined at once when the framework already runs).
    static void RegisterClass(MvvmClass type);
    static const AttrHandler* FindAttr(const std::string& name);
    static const SetterInfo* FindAssignment(const std::string& name);

    // --- one model ---
    /// This model's entry, created when missing; creating it lets bindings of views inside this model
    /// move to it from an entry of the same name in an enclosing model.
    ViewData& GetViewData(const std::string& name);
    /// The nearest entry of that name in this model or an enclosing one, created in the outermost model
    /// when none has it.
    ViewData& GetViewDataInParent(const std::string& name);
    /// This model's entry, or null (nothing is created).
    ViewData* FindViewData(const std::string& name) const;
    void Set(const std::string& name, Value value) { GetViewData(name).SetValue(std::move(value)); }
    /// This model's entry as T, or T's empty value when this model has none (enclosing models are not asked).
    template <class T>
    T Get(const std::string& name) const {
        const ViewData* d = FindViewData(name);
        return d ? d->GetValue<T>() : T{};
    }
    bool TryGet(const std::string& name, Value& out) const;
    /// Unbinds every binding from every entry of this model.
    void DetachAllView();
    /// Scans the names of `node` and its subtree for bindings (children with a model of their own are left
    /// to that model).
    void FindAndAttachViews(engine::Node& node);
    /// The enclosing model: the nearest model above this one's object, else the global model; none for the
    /// global model and for an object without a parent. Remembered while it stays above this object.
    ViewModel* parent();
    /// Runs every entry's Update once, in creation order (the frame update).
    void UpdateViewData();
    size_t DataCount() const { return _data.size(); }
    const std::vector<std::unique_ptr<ViewData>>& Data() const { return _data; }

    /// The model's object was moved: it unbinds, forgets its enclosing model and scans its subtree again.
    /// The engine does not report moves, so the model notices one in its frame update; code that moves a
    /// bound object may call this at once.
    void OnParentChanged();

    void Awake() override;
    void LateUpdate(float deltaTime) override;
    void OnDestroy() override;

  private:
    void Publish(const std::shared_ptr<const MemberTable>& table, const void* target);
    ViewData& Create(const std::string& name);
    void ScanBinding(engine::Node& node, engine::Node& object, const BindingName& binding);

    std::vector<std::unique_ptr<ViewData>> _data;
    std::unordered_map<std::string, ViewData*> index_;
    engine::Ref<ViewModel> _parent;
    engine::Node* lastParent_ = nullptr;
    engine::TimerHandle frameUpdate_;
    bool created_ = false;
};

/// Dynamic members over one model: reading a member gives its entry's value, writing sets the entry.
class ViewDynamic {
  public:
    explicit ViewDynamic(ViewModel& model) : model_(&model) {}
    /// The value of the model's entry `name`; nullopt when the model has no such entry (or is gone).
    std::optional<Value> Get(const std::string& name) const;
    /// Sets the entry, creating it; ignored once the model is gone.
    void Set(const std::string& name, Value value);
    bool Has(const std::string& name) const;

    class Member {
      public:
        Member(const ViewDynamic& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
        Member& operator=(Value v) {
            owner_.SetMember(name_, std::move(v));
            return *this;
        }
        /// The value, or nothing when the entry is missing.
        Value value() const { return owner_.Get(name_).value_or(Value()); }
        bool exists() const { return owner_.Has(name_); }

      private:
        const ViewDynamic& owner_;
        std::string name_;
    };
    Member operator[](std::string name) const { return Member(*this, std::move(name)); }

  private:
    void SetMember(const std::string& name, Value value) const;
    engine::Ref<ViewModel> model_;
};

}  // namespace VelloMVVM
