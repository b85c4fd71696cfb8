/*
 * Cuts table text into rows and cells, and compares header names for the typed readers built on
 * top. `loadData` finds the line breaks and leaves each line to `SplitLine`, so a quoted cell
 * can't span lines.
 */
#include "csvdata/CSV.h"

namespace CsvData {

void CSV::loadData(std::string_view data) {
    _arrayData.clear();
    size_t start = 0;
    while (start < data.size()) {
        const size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            _arrayData.push_back(SplitLine(data.substr(start)));
            break;
        }
        // A blank line between others still becomes a row, holding one empty cell, which keeps row
        // numbers in step with the file's lines.
        _arrayData.push_back(SplitLine(data.substr(start, end - start)));
        start = end + 1;
        if (data[end] == '\r' && start < data.size() && data[start] == '\n') ++start;
    }
}

std::vector<std::string> CSV::SplitLine(std::string_view line) {
    std::vector<std::string> cells;
    size_t pos = 0;
    bool first = true;
    for (;;) {
        size_t next;  // where the cell's comma is, or npos at the end of the line
        if (pos < line.size() && line[pos] == '"') {
            const size_t close = line.find('"', pos + 1);
            if (first) {
                cells.emplace_back();
            } else {
                cells.emplace_back(
                    line.substr(pos + 1, close == std::string_view::npos ? close : close - pos - 1));
            }
            // For `1,"a,b"x,2` the search resumes after the closing quote, so the inner comma
            // doesn't split the cell and the x is lost.
            next = close == std::string_view::npos ? close : line.find(',', close + 1);
        } else {
            next = line.find(',', pos);
            const std::string_view text =
                line.substr(pos, next == std::string_view::npos ? next : next - pos);
            // A space before the quote is enough to lose a cell: `1, "a",2` gives just 1 and 2.
            if (text.find('"') == std::string_view::npos) cells.emplace_back(text);
        }
        if (next == std::string_view::npos) break;
        pos = next + 1;
        first = false;
    }
    return cells;
}

std::string CSV::ColumnName(std::string_view cell) {
    std::string name(TrimSpace(cell));
    for (char& ch : name) {
        // Only ASCII letters are lowered; other bytes, such as those of UTF-8 text, stay as they
        // are.
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    }
    return name;
}

bool CSV::HasColumn(int startLine, std::string_view name) const {
    if (startLine < 0 || size_t(startLine) >= _arrayData.size()) return false;
    const std::string wanted = ColumnName(name);
    for (const auto& cell : _arrayData[size_t(startLine)]) {
        if (ColumnName(cell) == wanted) return true;
    }
    return false;
}

}  // namespace CsvData
