#pragma once
#include <memory>

#include "common/Singleton.h"
#include "game/core/GameModel.h"
#include "game/core/GameModules.h"
#include "game/core/SystemGroup.h"
#include "game/rate/GameRateManager.h"

namespace Tavrin {

/// The game object: lives for the whole run, owns the player's counters and the game systems (the
/// level system, then the guide), and loads the level table when it is made.
///
/// Making it (the first Instance()) registers the systems; their Init runs inside that first call and
/// must not ask for Game::Instance() again.
class Game : public Singleton<Game> {
    friend class Singleton<Game>;

  public:
    std::unique_ptr<Tavrin::SystemGroup> SystemGroup;
    std::unique_ptr<GameModel> Model;
    /// Set by the persistent basic-services object when it is made; the per-scene check makes that
    /// object only while this is false, so it exists once per run.
    bool IsGameBasicComponentLoaded = false;

    /// The registered system of type T (null, logged, when there is none).
    template <class T>
    T* GetSystem() const {
        return SystemGroup->GetSystem<T>();
    }

    /// Does nothing: calling it through Instance() is what brings the game object into existence.
    void InitCreateInstance() {}

    /// The store-rating prompt's state (its record is loaded on first use).
    GameRateManager& Rate() { return rate_; }
    /// The modules above the game core, handed over by whoever assembles the game (the App; a test with
    /// its fakes) before the game is first used. Asking before that is a fault of the assembly: it
    /// throws std::logic_error.
    static GameModules& Modules();
    /// Hands the modules over; null takes them back (their owner is going away).
    static void UseModules(GameModules* modules);

  protected:
    /// Unregisters the level system, then the guide system.
    void OnDispose() override;

  private:
    Game();

    GameRateManager rate_;
};

}  // namespace Tavrin
