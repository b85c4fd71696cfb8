/*
 * Holds the value of an entry and passes changes on at two speeds. SetValue writes mirrored
 * members and the preference store at once, but only marks the bindings dirty; they run later, in
 * Update. Bindings are not owned: the raw pointer serves as identity and the weak one tells
 * whether a binding can still be called. Loops that call into bindings work on copies of the list,
 * since those calls may change it.
 */
#include "orvane/mvvm/ViewData.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "orvane/mvvm/Assignment.h"

namespace VelloMVVM {

namespace {

// The equality rules of SetValue: a held value that cannot be read as the new value's kind simply differs.
bool SameAsHeld(const Value& held, const Value& v) {
    // Settles the case of two nulls first, so the next line only meets a null on one side.
    if (held.SameObject(v)) return true;
    if (held.IsNull() || v.IsNull()) return false;
    if (v.Kind() == ValueKind::Bool) {
        bool truth = false;
        return TryTruth(held, truth) && truth == v.AsBool();
    }
    // The kind of the new value decides the comparison, so it is not symmetric: a held text "5.0"
    // equals a new 5, but a held 5 differs from a new text "5.0", as its own text is "5". Integers
    // go through 32-bit floats, so 16777217 counts as equal to a held 16777216.
    if (v.IsNumber()) {
        float a = 0.0f, b = 0.0f;
        return TryNumber(held, a) && TryNumber(v, b) && a == b;
    }
    if (v.IsString()) return v.AsString() == held.ToText();
    return false;
}

// The kind of `like` picks the parser; `out` is left alone on failure. Lists, maps, callables and
// other shared kinds have no text form to read back and answer false.
bool ReadStoredText(const std::string& text, const Value& like, Value& out) {
    switch (like.Kind()) {
        case ValueKind::Null:
        case ValueKind::String:
            out = text;
            return true;
        case ValueKind::Bool: {
            bool b = false;
            if (!TryTruth(Value(text), b)) return false;
            out = b;
            return true;
        }
        case ValueKind::Int: {
            int64_t i = 0;
            if (!ParseIntegerText(text, i)) return false;
            out = i;
            return true;
        }
        case ValueKind::Float: {
            float f = 0.0f;
            if (!ParseFloatText(text, f)) return false;
            out = f;
            return true;
        }
        case ValueKind::Color: {
            engine::Color c;
            if (!ParseColorText(text, c)) return false;
            out = c;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

ViewData::~ViewData() {
    if (!_calls.empty()) Clear();
}

Value ViewData::value() const {
    // The getter only affects reading: SetValue still compares with and stores the held value.
    if (_dataModelCall && _dataModelCall->getter) return _dataModelCall->getter();
    return value_;
}

void ViewData::SetValue(Value v) {
    if (SameAsHeld(value_, v)) return;
    value_ = std::move(v);
    for (const DataRef& ref : _dataRefs) {
        // The shared table can outlive the object it describes, so its members are written only
        // while that object is alive.
        if (ref.owner && !ref.owner->Alive()) continue;
        if (!ref.write(value_)) {
            engine::Log::Error(fmt::format("Error Convert {0}:{1} to {2} @{3}", value_.ToText(),
                                           value_.TypeName(), ref.typeName, ref.member));
        }
    }
    if (_keepStorage) engine::Preferences::Get().SetString(name_, value_.ToText());
    SetDirty();
}

void ViewData::SetDirty() {
    // Several changes before an Update mark the bindings once and lead to a single pass.
    if (_dirty) return;
    _dirty = true;
    for (const CallSlot& slot : _calls)
        if (!slot.weak.expired()) slot.raw->SetDirty();
}

std::vector<std::weak_ptr<Assignment>> ViewData::Snapshot() const {
    std::vector<std::weak_ptr<Assignment>> out;
    out.reserve(_calls.size());
    for (const CallSlot& slot : _calls) out.push_back(slot.weak);
    return out;
}

bool ViewData::Update() {
    if (!_dirty) return false;
    // Cleared before the bindings run, so a binding that sets this entry again marks it for the
    // next Update.
    _dirty = false;
    // A binding's update may attach or detach bindings of this entry; work on the list as it was.
    for (const auto& weak : Snapshot()) {
        // The lock keeps the binding alive through its own update, even if it is detached
        // meanwhile.
        auto call = weak.lock();
        if (!call) continue;
        try {
            call->Update();
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("{0} @{1}", e.what(), call->argument));
        }
    }
    return true;
}

bool ViewData::HasCall(const Assignment& call) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const CallSlot& s) { return s.raw == &call; });
}

void ViewData::AttachCall(Assignment& call) {
    if (HasCall(call)) {
        engine::Log::Error("ViewData try to attach the same call!");
        return;
    }
    // An entry without a value stays clean, so attaching to it triggers no update by itself.
    if (!value().IsNull()) SetDirty();
    // The assignment must be owned by a shared_ptr; otherwise the weak handle is empty and Update
    // skips it.
    _calls.push_back(CallSlot{&call, call.weak_from_this()});
}

void ViewData::DetachCall(Assignment& call) {
    auto it = std::find_if(_calls.begin(), _calls.end(), [&](const CallSlot& s) { return s.raw == &call; });
    if (it == _calls.end()) {
        engine::Log::Error("ViewData try to detach call that don't exist!");
        return;
    }
    _calls.erase(it);
}

void ViewData::Reset() {
    auto snapshot = Snapshot();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (auto call = it->lock()) call->Reset(*this);
}

void ViewData::Clear() {
    // Raw pointers: a binding being destroyed (its weak handle already gone) must forget this entry too.
    auto calls = _calls;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) it->raw->ClearViewData(*this);
    _calls.clear();
}

void ViewData::KeepStorage(const Value& defaultValue) {
    // Set before SetValue below, so that the starting value is itself written to the store.
    _keepStorage = true;
    const std::string stored = engine::Preferences::Get().GetString(name_, "");
    Value start = defaultValue;
    if (!stored.empty()) {
        Value read;
        if (ReadStoredText(stored, defaultValue, read)) {
            // With a default of 3, a stored "12" starts the entry as the integer 12, while "abc"
            // is logged and the entry starts at 3.
            start = std::move(read);
        } else {
            engine::Log::Error(fmt::format("ViewData '{0}' can't read the stored text '{1}' as {2}", name_,
                                           stored, defaultValue.TypeName()));
        }
    }
    SetValue(std::move(start));
}

}  // namespace VelloMVVM
