#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

namespace Tavrin {

/// One process-wide instance of a plain class, made on first use. T declares its parameterless
/// constructor private or protected and befriends Singleton<T>, so nobody can make a second one.
///
///     class Game : public Singleton<Game> { friend class Singleton<Game>; Game(); … };
template <class T>
class Singleton {
  public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance() {
        static_assert(!std::is_constructible_v<T>,
                      "A private or protected constructor is missing for the type.");
        // First test without the lock, second under it: after the first creation no lock is taken.
        T* current = instance_.load(std::memory_order_acquire);
        if (current) return *current;
        std::lock_guard lock(mutex_);
        current = instance_.load(std::memory_order_relaxed);
        if (!current) {
            holder_.reset(new T());
            current = holder_.get();
            instance_.store(current, std::memory_order_release);
        }
        return *current;
    }

    static bool Exists() { return instance_.load(std::memory_order_acquire) != nullptr; }

    /// Runs OnDispose, then forgets the instance; the next access makes a new one.
    virtual void Dispose() {
        OnDispose();
        std::lock_guard lock(mutex_);
        instance_.store(nullptr, std::memory_order_release);
        // Deleting `this` last: nothing of the object is touched after the reset.
        auto old = std::move(holder_);
        old.reset();
    }

  protected:
    Singleton() = default;
    virtual ~Singleton() = default;
    virtual void OnDispose() {}

  private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::unique_ptr<T> holder_;
    static inline std::mutex mutex_;
};

}  // namespace Tavrin
