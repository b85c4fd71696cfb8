#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Move-only handle of one listener. Dropping it (or calling Disconnect) removes the listener; doing so
/// while the event is being raised is safe: a removed listener is skipped for the rest of that raise.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto d = std::exchange(disconnect_, nullptr)) d();
    }
    bool Connected() const { return static_cast<bool>(disconnect_); }
    /// Leaves the listener connected for the event's whole life.
    void Release() { disconnect_ = nullptr; }

  private:
    std::function<void()> disconnect_;
};

/// Keeps several connections and drops them together (an object's "remove my listeners on disable").
class ConnectionSet {
  public:
    void Add(Connection c) { connections_.push_back(std::move(c)); }
    ConnectionSet& operator+=(Connection c) {
        Add(std::move(c));
        return *this;
    }
    void Clear() { connections_.clear(); }
    size_t Size() const { return connections_.size(); }

  private:
    std::vector<Connection> connections_;
};

/// A multicast event. Listeners run in the order they connected. A raise works on a snapshot: listeners
/// connected during it run from the next raise on; listeners disconnected during it are skipped.
/// The event may be destroyed while connections to it are still held; they then disconnect nothing.
/// It may also be destroyed by one of its own listeners (the listener destroys the event's owner): the
/// raise then skips the listeners still to come and touches nothing of the dead event. A listener of a game's
/// object is connected while that object lives and dropped with it, through the Connection it keeps.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        // A raise under way holds the slots; none of them may run for an event that is gone.
        for (auto& s : state_->slots) s->alive = false;
    }

    [[nodiscard]] Connection Connect(Listener listener) {
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
        state_->slots.push_back(slot);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Connection([weakState, weakSlot] {
            auto s = weakSlot.lock();
            if (!s) return;
            s->alive = false;
            if (auto state = weakState.lock()) state->Sweep();
        });
    }

    /// Connects for the event's whole life (listeners that are never removed).
    void ConnectForever(Listener listener) { Connect(std::move(listener)).Release(); }

    void Raise(Args... args) const {
        // Held here, not through `this`: a listener may destroy the event.
        const std::shared_ptr<State> state = state_;
        auto snapshot = state->slots;
        ++state->raising;
        for (auto& slot : snapshot) {
            if (slot->alive) slot->listener(args...);
        }
        --state->raising;
        state->Sweep();
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& s : state_->slots) n += s->alive ? 1 : 0;
        return n;
    }
    bool Empty() const { return ListenerCount() == 0; }
    void DisconnectAll() {
        for (auto& s : state_->slots) s->alive = false;
        state_->Sweep();
    }

  private:
    struct Slot {
        Listener listener;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int raising = 0;
        void Sweep() {
            if (raising > 0) return;
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
