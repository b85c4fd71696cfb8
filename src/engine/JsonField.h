#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace engine {

// The one reader of configuration fields: templates, settings and configuration assets all read their
// fields through ReadField, so a value is accepted or refused by the same rule wherever it is written.
// What differs is only who hears of a refused value and in whose words (a FieldReport).

/// A field whose value did not fit.
struct FieldMismatch {
    std::string_view key;
    /// The kind the field takes, as a designer reads it ("a whole number", "[x, y]").
    std::string expected;
    /// What is wrong with the value ("expected a boolean, found string", "1.5 is not a 32-bit integer").
    std::string why;
};

/// Hears of the fields that did not fit and tells of them in its owner's words. The field keeps its
/// value either way.
class FieldReport {
  public:
    virtual void Mismatch(const FieldMismatch& mismatch) const = 0;

  protected:
    ~FieldReport() = default;
};

/// Template loaders: an error "[Template] field 'key' of <part> in '<node>' must be <expected>", naming
/// the template and node being built.
const FieldReport& TemplateFields();
/// Logs a template loader's complaint about a field ("must be a list"), in the same words.
void LogFieldError(std::string_view key, std::string_view problem);

/// Settings and configuration assets: a warning "[owner] key: <why>, the default is kept.".
class KeepDefault final : public FieldReport {
  public:
    explicit KeepDefault(std::string owner) : owner_(std::move(owner)) {}
    void Mismatch(const FieldMismatch& mismatch) const override;
    /// Answers whether `json` is an object of fields; when not, warns "[owner] expected an object, found
    /// <kind>" and the caller keeps every default.
    bool IsObject(const nlohmann::json& value) const;

  private:
    std::string owner_;
};

/// The types a field can have.
template <class T>
concept FieldType = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Color> || std::is_same_v<T, std::vector<std::string>> ||
    std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<int32_t>>;

/// Converts a JSON value to a field's type, strictly: integers take JSON integers and integral reals
/// inside the type's range; reals any finite number inside theirs; bools only true/false; texts only
/// strings; lists only lists whose every item fits. A Vec2 is [x, y] (a single number sets both); a
/// colour "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with parts from 0 to 1. On a value that
/// does not fit it answers false, leaves `out` as it was and says why in `why`; it never throws.
bool JsonTo(const nlohmann::json& value, bool& out, std::string& why);
bool JsonTo(const nlohmann::json& value, int32_t& out, std::string& why);
bool JsonTo(const nlohmann::json& value, int64_t& out, std::string& why);
bool JsonTo(const nlohmann::json& value, float& out, std::string& why);
bool JsonTo(const nlohmann::json& value, double& out, std::string& why);
bool JsonTo(const nlohmann::json& value, std::string& out, std::string& why);
bool JsonTo(const nlohmann::json& value, Vec2& out, std::string& why);
bool JsonTo(const nlohmann::json& value, Color& out, std::string& why);
bool JsonTo(const nlohmann::json& value, std::vector<std::string>& out, std::string& why);
bool JsonTo(const nlohmann::json& value, std::vector<float>& out, std::string& why);
bool JsonTo(const nlohmann::json& value, std::vector<int32_t>& out, std::string& why);

/// Reads fields[key] into `out` when it is there and answers whether `out` was set. A value that does
/// not fit leaves `out` as it was and is told to `report`.
template <FieldType T>
bool ReadField(const nlohmann::json& fields, std::string_view key, T& out,
               const FieldReport& report = TemplateFields());

/// Reads every field a record declares: `fields` is a tuple of { name, member pointer } (a record's
/// Fields()), so the names are written once for reading and writing.
template <class Record, class Fields>
void ReadFields(const nlohmann::json& json, Record& record, const Fields& fields, const FieldReport& report) {
    std::apply(
        [&](const auto&... field) { (ReadField(json, field.name, record.*(field.member), report), ...); },
        fields);
}

/// A name from `names` (exact, then ignoring case), stored as its index.
bool ReadEnumField(const nlohmann::json& fields, std::string_view key,
                   const std::vector<std::string_view>& names, int& out,
                   const FieldReport& report = TemplateFields());
template <class E>
requires std::is_enum_v<E>
bool ReadEnumField(const nlohmann::json& fields, std::string_view key,
                   const std::vector<std::string_view>& names, E& out,
                   const FieldReport& report = TemplateFields()) {
    int index = static_cast<int>(out);
    if (!ReadEnumField(fields, key, names, index, report)) return false;
    out = static_cast<E>(index);
    return true;
}

}  // namespace engine
