#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "common/TypeName.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/RunScope.h"

namespace Tavrin {

/// A configuration record loaded once by name from the assets (config/<FileName>.json) and kept for the
/// whole run (RunScope: a new app loads it afresh). T derives from ScriptableSingleton<T>, is
/// default-constructible with its default values, and reads itself with `bool FromJson(const
/// nlohmann::json&)`, answering false when the resource is not a T.
template <class T>
class ScriptableSingleton {
  public:
    virtual ~ScriptableSingleton() = default;

    static T& Instance() {
        std::unique_ptr<T>& record = record_;
        if (record) return *record;
        if (auto json = engine::Resources::LoadJson(ResourcePath())) {
            auto loaded = std::make_unique<T>();
            if (loaded->FromJson(*json)) record = std::move(loaded);
        }
        if (!record) {
            engine::Log::Warning("No instance of " + FileName() + " found, using default values");
            record = std::make_unique<T>();
        }
        static_cast<ScriptableSingleton&>(*record).HandleOnEnable();
        return *record;
    }

    static const std::string& FileName() { return ShortTypeName<T>(); }
    static const std::string& ResourcePath() { return FileName(); }
    /// Forgets the cached record so the next access loads it again (tests, asset reloads).
    static void Unload() { record_.ThisRun().reset(); }
    /// Uses `record` instead of the asset (tests).
    static void Override(std::unique_ptr<T> record) {
        record_ = std::move(record);
        if (T* overridden = record_.ThisRun().get())
            static_cast<ScriptableSingleton&>(*overridden).HandleOnEnable();
    }

  protected:
    virtual void HandleOnEnable() {}

  private:
    static inline engine::RunLocal<std::unique_ptr<T>> record_;
};

}  // namespace Tavrin
