#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvane/mvvm/Members.h"
#include "orvane/mvvm/Value.h"

namespace VelloMVVM {

class Assignment;

/// A member of a host object mirrored from an entry: each new value of the entry is written into it.
struct DataRef {
    /// The member's name, for log lines.
    std::string member;
    /// The member's type name, for log lines.
    std::string typeName;
    /// The table the member belongs to; null for a static member (always there).
    std::shared_ptr<const MemberTable> owner;
    std::function<bool(const Value&)> write;
};

/// A read-through getter of an entry's value (a hook the game itself never fills in).
struct DataModelCall {
    std::string name;
    std::function<Value()> getter;
};

/// One named entry of a view model: its value, the bindings that read it, the members mirrored from it,
/// whether it is kept in the preference store, and a dirty mark cleared by the model's frame update.
class ViewData {
  public:
    explicit ViewData(std::string name) : name_(std::move(name)) {}
    ~ViewData();
    ViewData(const ViewData&) = delete;
    ViewData& operator=(const ViewData&) = delete;

    const std::string& name() const { return name_; }
    /// The current value (through the read-through getter when one is set).
    Value value() const;

    /// Ignored when `v` is the same object as the held value, or when both are present and `v` is a
    /// boolean of the same truth as the held value, a number equal to it as 32-bit floats, or a text equal
    /// to its text. Otherwise the value changes, mirrored members and the store get it, and the entry and
    /// its bindings are marked dirty.
    void SetValue(Value v);
    /// The held value as T; T's empty value when there is none or it does not convert.
    template <class T>
    T GetValue() const {
        T out{};
        if (!ValueTraits<T>::From(value(), out)) return T{};
        return out;
    }
    void SetDirty();
    /// When dirty: clears the mark and updates every binding in attach order; answers whether it was dirty.
    bool Update();
    void AttachCall(Assignment& call);
    void DetachCall(Assignment& call);
    /// Lets the bindings re-resolve this entry (a nearer entry of the same name may now shadow it).
    void Reset();
    /// Every binding forgets this entry; the list is emptied.
    void Clear();
    /// Keeps the entry in the preference store under its name: the stored text (converted to the type of
    /// `defaultValue`) or else `defaultValue` becomes the value.
    void KeepStorage(const Value& defaultValue);
    void AddDataRef(DataRef ref) { _dataRefs.push_back(std::move(ref)); }
    void SetDataModelCall(std::optional<DataModelCall> call) { _dataModelCall = std::move(call); }

    bool IsDirty() const { return _dirty; }
    bool IsKept() const { return _keepStorage; }
    size_t CallCount() const { return _calls.size(); }
    bool HasCall(const Assignment& call) const;

  private:
    struct CallSlot {
        Assignment* raw;
        std::weak_ptr<Assignment> weak;
    };
    std::vector<std::weak_ptr<Assignment>> Snapshot() const;

    std::string name_;
    Value value_;
    std::vector<CallSlot> _calls;
    std::vector<DataRef> _dataRefs;
    std::optional<DataModelCall> _dataModelCall;
    bool _dirty = false;
    bool _keepStorage = false;
};

}  // namespace VelloMVVM
