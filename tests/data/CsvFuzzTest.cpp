#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "csvdata/CSV.h"
#include "csvdata/TbBox.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbFeedbackOption.h"
#include "csvdata/TbJourney.h"
#include "data/CsvTestSupport.h"

namespace {

using CsvData::CSV;

// Counts without keeping: thousands of inputs log a great deal.
class CountingSink : public engine::LogSink {
  public:
    void Write(engine::LogLevel, std::string_view) override { ++lines; }
    size_t lines = 0;
};

// Inputs built mostly from the characters the reader treats specially, so that most of them reach its
// corners: quotes at cell starts and inside cells, line breaks of every kind, number styles, headers.
std::string RandomInput(std::mt19937& rng) {
    static const char* const kPieces[] = {
        ",",     "\"",          "\n",          "\r",    "\r\n", "|",        "=",    "#",        " ",
        "\t",    "0",           "7",           "-",     "+",    ".",        "e",    "(",        ")",
        "ID",    "id ",         "Year",        "Text",  "abc",  "\xC2\xA0", "\xC2", "\xE3\x80", "#FF00FF80",
        "1e400", "99999999999", "TargetItems", "Money", "Ids",  "Big",      "Tint", "Ratio"};
    constexpr size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<size_t> piece(0, kPieceCount - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> coin(0, 9);
    std::string text;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        if (coin(rng) == 0) {
            text += char(byte(rng));  // raw bytes, NUL and broken UTF-8 included
        } else {
            text += kPieces[piece(rng)];
        }
    }
    return text;
}

TEST(CsvFuzz, RandomInputsNeverBreakTheReader) {
    auto sink = std::make_shared<CountingSink>();
    engine::Log::ClearSinks();
    engine::Log::AddSink(sink);
    std::mt19937 rng(20240301u);
    for (int i = 0; i < 4000; ++i) {
        const std::string text = RandomInput(rng);
        SCOPED_TRACE(::testing::PrintToString(text));

        CSV csv;
        csv.loadData(text);
        for (const auto& row : csv.Rows()) {
            for (const auto& cell : row) ASSERT_EQ(cell.find_first_of("\r\n"), std::string::npos);
        }
        const auto records = csv.GetDataList<csv_test::AllTypes>(0);
        ASSERT_EQ(records.size(), csv.Rows().empty() ? 0 : csv.Rows().size() - 1);
        (void)csv.GetDataList<CsvData::TbJourney>(i % 3);

        CsvData::TbJourneyList::LoadFromText(text);
        for (const auto& row : CsvData::TbJourneyList::List()) (void)row->GetGameTarget();
        CsvData::TbDailyLevelList::LoadFromText(text);
        CsvData::TbBoxList::LoadFromText(text);
        CsvData::TbFeedbackOptionList::LoadFromText(text);
        // Whatever survived loading is numbered 0 … n-1 and keyed uniquely.
        size_t index = 0;
        for (const auto& [key, row] : CsvData::TbDailyLevelList::Datas()) {
            ASSERT_EQ(row->INDEX, int(index++));
            ASSERT_EQ(row->ID, key);
        }
    }
    CsvData::TbJourneyList::Unload();
    CsvData::TbDailyLevelList::Unload();
    CsvData::TbBoxList::Unload();
    CsvData::TbFeedbackOptionList::Unload();
    engine::Log::ClearSinks();
    EXPECT_GT(sink->lines, 0u);  // the inputs did reach the error paths
}

}  // namespace
