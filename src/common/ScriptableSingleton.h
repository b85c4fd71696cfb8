#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "common/TypeName.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Tavrin {

/// A configuration record loaded once by name from the assets (config/<FileName>.json) and kept for the
/// whole run. T derives from ScriptableSingleton<T>, is default-constructible with its default values,
/// and reads itself with `bool FromJson(const nlohmann::json&)`, answering false when the resource is
/// not a T.
template <class T>
class ScriptableSingleton {
  public:
    virtual ~ScriptableSingleton() = default;

    static T& Instance() {
        if (instance_) return *instance_;
        if (auto json = engine::Resources::LoadJson(ResourcePath())) {
            auto loaded = std::make_unique<T>();
            if (loaded->FromJson(*json)) instance_ = std::move(loaded);
        }
        if (!instance_) {
            engine::Log::Warning("No instance of " + FileName() + " found, using default values");
            instance_ = std::make_unique<T>();
        }
        static_cast<ScriptableSingleton&>(*instance_).HandleOnEnable();
        return *instance_;
    }

    static const std::string& FileName() { return ShortTypeName<T>(); }
    static const std::string& ResourcePath() { return FileName(); }
    /// Forgets the cached record so the next access loads it again (tests, asset reloads).
    static void Unload() { instance_.reset(); }
    /// Uses `record` instead of the asset (tests).
    static void Override(std::unique_ptr<T> record) {
        instance_ = std::move(record);
        if (instance_) static_cast<ScriptableSingleton&>(*instance_).HandleOnEnable();
    }

  protected:
    virtual void HandleOnEnable() {}

  private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace Tavrin
