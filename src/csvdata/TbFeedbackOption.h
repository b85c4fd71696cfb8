#pragma once
#include <array>
#include <string>
#include <string_view>

#include "csvdata/CsvTable.h"

namespace CsvData {

/// One choice of the feedback form; `Url`, when not empty, makes its label a link.
struct TbFeedbackOption : CsvRow {
    int Id = 0;
    std::string Text;
    std::string Url;

    static constexpr std::string_view CsvTypeName = "TbFeedbackOption";
    static constexpr std::string_view ResourceName = "Data/TbFeedbackOption";
    static constexpr std::string_view CsvKey = "Id";
    static auto CsvFields() {
        return std::array{Field("Id", &TbFeedbackOption::Id), Field("Text", &TbFeedbackOption::Text),
                          Field("Url", &TbFeedbackOption::Url)};
    }
};

class TbFeedbackOptionList : public CsvTable<TbFeedbackOption> {};

}  // namespace CsvData
