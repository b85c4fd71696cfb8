#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "csvdata/CSV.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace CsvData {

/// What a table holder needs from its row type besides the reader's needs: the text resource it comes
/// from and the name of its key field (an int field of the row).
template <class T>
concept CsvTableRow = CsvRowType<T> && requires {
    { T::ResourceName } -> std::convertible_to<std::string_view>;
    { T::CsvKey } -> std::convertible_to<std::string_view>;
};

/// The rows of a table by key, in the order of the file.
template <class Row>
class KeyedRows {
  public:
    using RowPtr = std::shared_ptr<const Row>;
    using Entry = std::pair<int, RowPtr>;

    /// The row of `key`, or null.
    RowPtr Find(int key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].second;
    }
    bool Contains(int key) const { return index_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    /// False (and nothing added) when the key is taken.
    bool Add(int key, RowPtr row) {
        if (!index_.emplace(key, entries_.size()).second) return false;
        entries_.emplace_back(key, std::move(row));
        return true;
    }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<int, size_t> index_;
};

/// The holder of one table: its rows by key and as a list, loaded from the row type's text resource on
/// first use or by LoadData. Rows are shared and immutable, so a row kept by game code (the journey level
/// being played, say) stays valid when the table is loaded again.
template <CsvTableRow Row>
class CsvTable {
  public:
    using RowPtr = std::shared_ptr<const Row>;

    /// Reads the resource and builds the table. A missing resource leaves the table empty (logged).
    static void LoadData() {
        const auto text = engine::Resources::LoadText(Row::ResourceName);
        if (!text) {
            engine::Log::Error(fmt::format("Csv Data Error. Type:{} Resource Missing:{}", Row::CsvTypeName,
                                           Row::ResourceName));
            Replace(KeyedRows<Row>{});
            return;
        }
        LoadFromText(*text);
    }

    /// Builds the table from a text in hand, exactly as LoadData does from the resource.
    static void LoadFromText(std::string_view text) {
        CSV csv;
        csv.loadData(text);
        KeyedRows<Row> rows;
        const auto key = KeyMember();
        if (key == nullptr) {
            // A row type whose key names no int field: a programming error, not a data one.
            engine::Log::Error(
                fmt::format("Csv Data Error. Type:{} Key Field Missing:{}", Row::CsvTypeName, Row::CsvKey));
        } else if (csv.Rows().empty()) {
            engine::Log::Error(fmt::format("Csv Data Error. Type:{} Empty Table", Row::CsvTypeName));
        } else if (!csv.HasColumn(0, Row::CsvKey)) {
            // Without its key column every row would share key 0; nothing in such a file is usable.
            engine::Log::Error(
                fmt::format("Csv Data Error. Type:{} Key Column Missing:{}", Row::CsvTypeName, Row::CsvKey));
        } else {
            auto records = csv.GetDataList<Row>(0);
            for (size_t i = 0; i < records.size(); ++i) {
                Row& record = records[i];
                if (rows.Contains(record.*key)) {
                    // Data rows start on line 2 (the header is line 1).
                    engine::Log::Error(fmt::format("Csv Data Error. Type:{} Duplicate Key:{} Line:{}",
                                                   Row::CsvTypeName, record.*key, i + 2));
                    break;
                }
                record.INDEX = int(rows.size());
                rows.Add(record.*key, std::make_shared<const Row>(std::move(record)));
            }
        }
        Replace(std::move(rows));
    }

    /// The rows by key; loads the table when it isn't loaded yet.
    static const KeyedRows<Row>& Datas() {
        if (!Store()) LoadData();
        return *Store();
    }

    /// The rows in file order, built on first use.
    static const std::vector<RowPtr>& List() {
        const auto& datas = Datas();
        auto& list = ListStore();
        if (!list) {
            list.emplace();
            list->reserve(datas.size());
            for (const auto& entry : datas) list->push_back(entry.second);
        }
        return *list;
    }

    /// The row of `key`, or null.
    static RowPtr GetData(int key) { return Datas().Find(key); }

    static bool IsLoaded() { return Store().has_value(); }
    /// Forgets the table; the next use loads it again.
    static void Unload() {
        Store().reset();
        ListStore().reset();
    }

  private:
    static int32_t Row::*KeyMember() {
        static int32_t Row::*const member = [] {
            for (const auto& field : FieldsOf<Row>()) {
                if (CSV::ColumnName(field.name) == CSV::ColumnName(Row::CsvKey)) {
                    if (auto* p = std::get_if<int32_t Row::*>(&field.member)) return *p;
                }
            }
            return static_cast<int32_t Row::*>(nullptr);
        }();
        return member;
    }

    static void Replace(KeyedRows<Row> rows) {
        Store() = std::move(rows);
        ListStore().reset();
    }

    static std::optional<KeyedRows<Row>>& Store() {
        static std::optional<KeyedRows<Row>> datas;
        return datas;
    }
    static std::optional<std::vector<RowPtr>>& ListStore() {
        static std::optional<std::vector<RowPtr>> list;
        return list;
    }
};

}  // namespace CsvData
