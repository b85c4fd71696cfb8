#pragma once
#include <utility>

#include "engine/Event.h"
#include "engine/RunScope.h"

namespace engine {

/// An event that only its owner raises: everyone may listen (and count the listeners), but raising it
/// and dropping its listeners belong to `Owner`, so whoever reads a raise knows where it came from.
/// It is declared where its listeners can reach it, which may be a lower layer than the owner's, and
/// always static: it is process-wide, and its listeners belong to the run they connected in (RunScope),
/// so a new run starts with none.
template <class Owner, class... Args>
class OwnedEvent {
  public:
    using Listener = typename Event<Args...>::Listener;

    [[nodiscard]] Connection Connect(Listener listener) { return event_->Connect(std::move(listener)); }
    void ConnectForever(Listener listener) { event_->ConnectForever(std::move(listener)); }
    size_t ListenerCount() const { return event_->ListenerCount(); }
    bool Empty() const { return event_->Empty(); }

  private:
    friend Owner;
    void Raise(Args... args) const { event_->Raise(std::forward<Args>(args)...); }

    RunLocal<Event<Args...>> event_;
};

}  // namespace engine
