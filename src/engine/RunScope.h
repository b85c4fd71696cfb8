#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// The process-wide state of one run of the game: every RunLocal has one value per scope. The app owns
/// a scope for its whole life (made before anything else of it, gone after everything else), so a
/// process that builds many apps, as the tests and the driver do, gives each one fresh services,
/// records and switches without a list of what to forget.
///
/// A value is made on its first use in a scope and destroyed with the scope, the last made first; the
/// scope is still current while its values go, so a value may use others on its way out.
///
/// Scopes nest: the newest live one is current, and when it ends the one before it is current again.
/// With none alive (a unit test that uses one service on its own) the values live in a scope of the
/// process that ends with it: they behave as plain static variables, shared by the tests of that
/// program. A test that wants fresh values holds a RunScope of its own.
///
/// Main thread only, like everything the values hold.
class RunScope {
  public:
    RunScope();
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    /// The newest live scope, or the process's own when none is alive.
    static RunScope& Current();

  private:
    template <class T>
    friend class RunLocal;
    struct ProcessScope {};
    explicit RunScope(ProcessScope);

    static size_t NewSlot();
    void* Find(size_t slot) const { return slot < values_.size() ? values_[slot].get() : nullptr; }
    void* Keep(size_t slot, std::shared_ptr<void> value);

    /// By slot; empty where this scope has not used the variable yet.
    std::vector<std::shared_ptr<void>> values_;
    /// Slots in the order their values were made.
    std::vector<size_t> made_;
    bool process_ = false;
};

template <class T>
class RunLocal;
template <class U>
inline constexpr bool kIsRunLocal = false;
template <class T>
inline constexpr bool kIsRunLocal<RunLocal<T>> = true;

/// Marks the initial value of a RunLocal as made by a function for each run (a fresh object each time
/// rather than copies of one).
struct MadeEachRun {};
inline constexpr MadeEachRun madeEachRun{};

/// A process-wide variable with one value per run (see RunScope). Declared as a static member or a
/// function-local static; it behaves as the variable it stands for: reading converts to the value,
/// assigning assigns it, a call or an index goes to it, `->` reaches the value's members (or, when the value
/// is a pointer or a smart pointer, what it points at) and ThisRun() names the value itself.
///
///     static inline engine::RunLocal<GameState> gameState{GameState::Ready};
///     static engine::RunLocal<std::shared_ptr<IShareSheet>> sheet{engine::madeEachRun, MakeDesktopSheet};
template <class T>
class RunLocal {
  public:
    /// Each run starts with a default-made value.
    RunLocal() requires std::default_initializable<T> : make_([] { return std::make_shared<T>(); }) {}
    /// Each run starts with a copy of `initial`.
    template <class U>
    requires std::constructible_from < T, const std::decay_t<U>
    & > explicit RunLocal(U&& initial)
        : make_([initial = std::decay_t<U>(std::forward<U>(initial))] {
              return std::make_shared<T>(initial);
          }) {}
    /// Each run starts with what `make` answers.
    template <class F>
    requires std::invocable<const F&> RunLocal(MadeEachRun, F make)
        : make_([make = std::move(make)] { return std::make_shared<T>(make()); }) {}

    RunLocal(const RunLocal&) = delete;
    RunLocal& operator=(const RunLocal&) = delete;

    /// The value of the current run, made on first use.
    T& ThisRun() const {
        RunScope& scope = RunScope::Current();
        if (void* value = scope.Find(slot_)) return *static_cast<T*>(value);
        return *static_cast<T*>(scope.Keep(slot_, make_()));
    }
    operator T&() const { return ThisRun(); }
    decltype(auto) operator*() const requires requires(T& value) { *value; }
    { return *ThisRun(); }
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return ThisRun();
        else if constexpr (requires(T & value) { value.operator->(); })
            return (ThisRun());
        else
            return &ThisRun();
    }
    template <class K>
    requires requires(T& value, K&& key) { value[std::forward<K>(key)]; }
    decltype(auto) operator[](K&& key) const { return ThisRun()[std::forward<K>(key)]; }
    template <class... A>
    requires std::invocable<T&, A...>
    decltype(auto) operator()(A&&... arguments) const { return ThisRun()(std::forward<A>(arguments)...); }
    explicit operator bool() const requires std::is_class_v<T> && std::is_constructible_v<bool, const T&> {
        return static_cast<bool>(ThisRun());
    }

    template <class U>
    requires std::is_assignable_v<T&, U&&> T& operator=(U&& value) const {
        return ThisRun() = std::forward<U>(value);
    }

    template <class U>
        friend bool operator==(const RunLocal& variable, const U& other) requires(!kIsRunLocal<U>) &&
        requires(const T& value, const U& compared) {
        { value == compared } -> std::convertible_to<bool>;
    }
    { return variable.ThisRun() == other; }

  private:
    std::function<std::shared_ptr<T>()> make_;
    size_t slot_ = RunScope::NewSlot();
};

}  // namespace engine
