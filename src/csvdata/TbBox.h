#pragma once
#include <array>
#include <string_view>

#include "csvdata/CsvTable.h"

namespace CsvData {

/// A treasure box of the journey: how many props of each kind it holds.
struct TbBox : CsvRow {
    int ID = 0;
    int RotateCnt = 0;
    int SingleCnt = 0;

    static constexpr std::string_view CsvTypeName = "TbBox";
    static constexpr std::string_view ResourceName = "Data/TbBox";
    static constexpr std::string_view CsvKey = "ID";
    static auto CsvFields() {
        return std::array{Field("ID", &TbBox::ID), Field("RotateCnt", &TbBox::RotateCnt),
                          Field("SingleCnt", &TbBox::SingleCnt)};
    }
};

class TbBoxList : public CsvTable<TbBox> {};

}  // namespace CsvData
