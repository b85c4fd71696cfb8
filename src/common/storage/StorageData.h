#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "common/storage/Storage.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Log.h"

namespace Tavrin {

namespace storage_detail {
std::string DemangledName(const std::type_info& type);
}  // namespace storage_detail

/// The value kinds a StorageData can persist. Anything else lives in memory only.
template <class T>
inline constexpr bool kStorableType = std::is_same_v<T, int32_t> || std::is_same_v<T, bool> ||
                                      std::is_same_v<T, float> || std::is_same_v<T, std::string>;

/// The name a value type goes by in stored keys and in the unsupported-type error. The names of the four
/// storable types are part of every stored key written so far, so they must never change.
template <class T>
std::string StorageTypeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "System.Boolean";
    } else if constexpr (std::is_same_v<T, char>) {
        return "System.Char";
    } else if constexpr (std::is_integral_v<T>) {
        constexpr bool s = std::is_signed_v<T>;
        if constexpr (sizeof(T) == 1)
            return s ? "System.SByte" : "System.Byte";
        else if constexpr (sizeof(T) == 2)
            return s ? "System.Int16" : "System.UInt16";
        else if constexpr (sizeof(T) == 4)
            return s ? "System.Int32" : "System.UInt32";
        else
            return s ? "System.Int64" : "System.UInt64";
    } else if constexpr (std::is_same_v<T, float>) {
        return "System.Single";
    } else if constexpr (std::is_same_v<T, double>) {
        return "System.Double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "System.String";
    } else if constexpr (std::is_same_v<T, engine::DateTime>) {
        return "System.DateTime";
    } else {
        return storage_detail::DemangledName(typeid(T));
    }
}

/// A typed value that survives restarts under the key "PersistenceData_{type}_{key}".
///
/// Creation reads the stored value when there is one (the given default is then ignored) and otherwise
/// writes the default at once. Every assignment writes the store, even when the value does not change,
/// and then raises OnValueChange(old, new). Nothing here flushes the store.
///
/// Owners create their values once and keep them for the run. Two values with the same type and key
/// share one stored entry; the last assignment wins. Main thread only, listeners included.
template <class T>
class StorageData {
  public:
    StorageData(std::string key, T defaultValue) : value_(std::move(defaultValue)), key_(std::move(key)) {
        // One do-nothing listener, so a raise never finds the event empty.
        OnValueChange.ConnectForever([](T, T) {});
        if (!CheckDataValid()) return;
        if (Storage::Instance().HasKey(GetKey())) {
            Read();
        } else {
            Save();
        }
    }
    StorageData(const StorageData&) = delete;
    StorageData& operator=(const StorageData&) = delete;

    /// (old value, new value), raised after the write, listeners in the order they connected.
    engine::Event<T, T> OnValueChange;

    /// The value held in memory; reading never touches the store.
    const T& Value() const { return value_; }
    void SetValue(T newValue) {
        T old = std::exchange(value_, std::move(newValue));
        Save();
        OnValueChange.Raise(std::move(old), value_);
    }

    /// The owner's key, as given.
    const std::string& Key() const { return key_; }
    /// The key in the preference store.
    std::string GetKey() const { return "PersistenceData_" + StorageTypeName<T>() + "_" + key_; }

  private:
    bool CheckDataValid() const {
        if constexpr (kStorableType<T>) {
            return true;
        } else {
            engine::Log::Error(StorageTypeName<T>() + " is not support type.");
            return false;
        }
    }

    void Read() {
        auto& storage = Storage::Instance();
        const std::string storedKey = GetKey();
        if constexpr (std::is_same_v<T, int32_t>) {
            value_ = storage.GetInt(storedKey, 0);
        } else if constexpr (std::is_same_v<T, bool>) {
            value_ = storage.GetBool(storedKey, false);
        } else if constexpr (std::is_same_v<T, float>) {
            value_ = storage.GetFloat(storedKey, 0.0f);
        } else if constexpr (std::is_same_v<T, std::string>) {
            value_ = storage.GetString(storedKey, "");
        }
    }

    void Save() {
        auto& storage = Storage::Instance();
        if constexpr (std::is_same_v<T, int32_t>) {
            storage.SetInt(GetKey(), value_);
        } else if constexpr (std::is_same_v<T, bool>) {
            storage.SetBool(GetKey(), value_);
        } else if constexpr (std::is_same_v<T, float>) {
            storage.SetFloat(GetKey(), value_);
        } else if constexpr (std::is_same_v<T, std::string>) {
            storage.SetString(GetKey(), value_);
        }
    }

    T value_;
    std::string key_;
};

}  // namespace Tavrin
