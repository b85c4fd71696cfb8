#include "engine/RunScope.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<RunScope*>& LiveScopes() {
    static std::vector<RunScope*> scopes;
    return scopes;
}

}  // namespace

RunScope::RunScope() {
    LiveScopes().push_back(this);
}

RunScope::RunScope(ProcessScope) : process_(true) {}

RunScope::~RunScope() {
    // Values made while others go are destroyed too: the loop runs until none is left.
    while (!made_.empty()) {
        const size_t slot = made_.back();
        made_.pop_back();
        std::shared_ptr<void> value = std::move(values_[slot]);
        value.reset();
    }
    if (process_) return;
    auto& scopes = LiveScopes();
    scopes.erase(std::find(scopes.begin(), scopes.end(), this));
}

RunScope& RunScope::Current() {
    auto& scopes = LiveScopes();
    if (!scopes.empty()) return *scopes.back();
    // Never destroyed: values of the process may be used until its very end.
    static RunScope* process = new RunScope(ProcessScope{});
    return *process;
}

size_t RunScope::NewSlot() {
    static size_t next = 0;
    return next++;
}

void* RunScope::Keep(size_t slot, std::shared_ptr<void> value) {
    if (slot >= values_.size()) values_.resize(slot + 1);
    values_[slot] = std::move(value);
    made_.push_back(slot);
    return values_[slot].get();
}

}  // namespace engine
