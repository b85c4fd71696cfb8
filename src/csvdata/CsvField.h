#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "csvdata/CsvValue.h"
#include "engine/Math.h"

namespace CsvData {

/// The kinds of field a table row can have, in the order the reader tests them.
enum class FieldType { Text, Bool, Int, Float, BigInteger, Decimal, Color, IntList };

/// Every row type derives from this: the holders number the rows here after loading (0, 1, 2 … in file
/// order). It is a field like the others, so a column called "INDEX" would bind to it too, but loading
/// overwrites it.
struct CsvRow {
    int INDEX = 0;
};

/// One field of a row type: its name (the column name it binds to, case-insensitively), its type and
/// where it lives in the row. A row type lists its fields once:
///
///   struct TbBox : CsvData::CsvRow {
///       int ID = 0;
///       static constexpr std::string_view CsvTypeName = "TbBox";
///       static auto CsvFields() { return std::array{CsvData::Field("ID", &TbBox::ID)}; }
///   };
///
/// and the reader binds the header's columns to that list; `INDEX` is added by the reader.
template <class T>
struct CsvField {
    // The alternatives follow FieldType, so the variant's index is the field's type.
    using Member = std::variant<std::string T::*, bool T::*, int32_t T::*, float T::*, BigInteger T::*,
                                Decimal T::*, engine::Color T::*, std::vector<int> T::*>;

    std::string_view name;
    Member member;

    FieldType Type() const { return static_cast<FieldType>(member.index()); }

    /// Converts the trimmed cell text into the field. False when it doesn't convert; the field is
    /// left as it was.
    bool Assign(T& row, std::string_view text) const {
        return std::visit([&](auto pointer) { return ReadCell(text, row.*pointer); }, member);
    }
};

template <class T, class M>
constexpr CsvField<T> Field(std::string_view name, M T::*member) {
    return CsvField<T>{name, typename CsvField<T>::Member(member)};
}

/// What the reader needs from a row type.
template <class T>
concept CsvRowType = std::derived_from<T, CsvRow> && std::default_initializable<T> && requires {
    { T::CsvTypeName } -> std::convertible_to<std::string_view>;
    T::CsvFields();
};

/// The row type's fields followed by `INDEX`, built once.
template <CsvRowType T>
const std::vector<CsvField<T>>& FieldsOf() {
    static const std::vector<CsvField<T>> fields = [] {
        const auto declared = T::CsvFields();
        std::vector<CsvField<T>> all(declared.begin(), declared.end());
        all.push_back(
            CsvField<T>{"INDEX", typename CsvField<T>::Member(static_cast<int32_t T::*>(&CsvRow::INDEX))});
        return all;
    }();
    return fields;
}

}  // namespace CsvData
