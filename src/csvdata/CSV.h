#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "csvdata/CsvField.h"
#include "engine/Log.h"

namespace CsvData {

/// The reader of the game's comma-separated tables. Its rules are our own, not those of the common CSV
/// dialects, because the authored tables were written against them:
///
/// Lines end at "\n", "\r" or "\r\n"; a final line break doesn't start an empty line. A cell starts at the
/// start of the line or right after a comma. A plain cell runs to the next comma or the end of the line
/// and may not hold a double quote: one that does gives no cell at all, and the cells after it move one
/// column to the left. A cell directly after a comma may be quoted instead: its text runs from after
/// `,"` to the next double quote (or the end of the line) and may hold commas; whatever stands between
/// the closing quote and the next comma is dropped. There is no escape for a quote. The first cell of a
/// line is never read as quoted: a first cell that starts with a quote spans to its closing quote like a
/// quoted cell, but reads as an empty cell.
///
/// Rows become records by the header (row `startLine`): its cells, trimmed and lower-cased, name the
/// columns; each field binds to the first column with its lower-cased name. Cells are trimmed and
/// converted by the field's type; a cell that doesn't convert and a cell beyond the header are logged and
/// skipped, and the record is still kept.
class CSV {
  public:
    template <CsvRowType T>
    static std::vector<T> Parse(std::string_view text, int startLine) {
        CSV csv;
        csv.loadData(text);
        return csv.GetDataList<T>(startLine);
    }

    /// Splits `data` into rows of cells, replacing what was read before.
    void loadData(std::string_view data);

    template <CsvRowType T>
    std::vector<T> GetDataList(int startLine) const;

    /// The rows of cells as read.
    const std::vector<std::vector<std::string>>& Rows() const { return _arrayData; }

    /// Whether the header row `startLine` has a column of this name (compared as the binding does).
    bool HasColumn(int startLine, std::string_view name) const;

    /// One line split into cells by the rules above.
    static std::vector<std::string> SplitLine(std::string_view line);
    /// A header cell as a column name: trimmed and lower-cased.
    static std::string ColumnName(std::string_view cell);

  private:
    std::vector<std::vector<std::string>> _arrayData;
};

template <CsvRowType T>
std::vector<T> CSV::GetDataList(int startLine) const {
    std::vector<T> records;
    if (startLine < 0 || size_t(startLine) >= _arrayData.size()) {
        engine::Log::Error(
            fmt::format("Csv Parse Error. Type:{} No Header Line:{}", T::CsvTypeName, startLine + 1));
        return records;
    }

    const auto& fields = FieldsOf<T>();
    const auto& header = _arrayData[size_t(startLine)];
    std::vector<std::string> columns;
    columns.reserve(header.size());
    for (const auto& cell : header) columns.push_back(ColumnName(cell));

    // Column → field, -1 for columns nobody reads. A later field naming the same column wins it.
    std::vector<int> bound(columns.size(), -1);
    for (size_t f = 0; f < fields.size(); ++f) {
        const std::string name = ColumnName(fields[f].name);
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c] == name) {
                bound[c] = int(f);
                break;
            }
        }
    }
    // Surplus cells are reported under the first column's field; with no field there, under no name.
    const std::string_view firstField = !bound.empty() && bound[0] >= 0 ? fields[size_t(bound[0])].name : "";

    records.reserve(_arrayData.size() - size_t(startLine) - 1);
    for (size_t r = size_t(startLine) + 1; r < _arrayData.size(); ++r) {
        const auto& row = _arrayData[r];
        T record{};
        for (size_t c = 0; c < row.size(); ++c) {
            if (c >= columns.size()) {
                engine::Log::Error(fmt::format("Csv Parse Error.{}:{}", firstField, row[0]));
                continue;
            }
            if (bound[c] < 0) continue;
            const auto& field = fields[size_t(bound[c])];
            const std::string_view text = TrimSpace(row[c]);
            if (!field.Assign(record, text)) {
                engine::Log::Error(fmt::format("Csv Parse Error. Type:{} Field:{} Line:{} Val:{}",
                                               T::CsvTypeName, field.name, r + 1, text));
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace CsvData
