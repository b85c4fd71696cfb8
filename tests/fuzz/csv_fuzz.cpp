// libFuzzer target for the table reader and the four table holders. Not part of the CMake build: the
// seeded CsvFuzz test in tests/data runs in CI instead. Build and run it by hand with clang from the
// repository root (the reader needs only csvdata and the engine):
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc tests/fuzz/csv_fuzz.cpp \
//       src/csvdata/*.cpp src/engine/*.cpp -lfmt -lsqlite3 -o csv_fuzz
//   mkdir -p fuzz-corpus && cp assets/data/*.csv fuzz-corpus/
//   ./csv_fuzz -max_len=4096 -max_total_time=600 fuzz-corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "csvdata/CSV.h"
#include "csvdata/TbBox.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbFeedbackOption.h"
#include "csvdata/TbJourney.h"
#include "engine/Log.h"

namespace {

// Every field type, so all the converters see the input.
struct FuzzRow : CsvData::CsvRow {
    std::string Text;
    bool Flag = false;
    int Int = 0;
    float Float = 0;
    CsvData::BigInteger Big;
    CsvData::Decimal Dec;
    engine::Color Color;
    std::vector<int> Ints;

    static constexpr std::string_view CsvTypeName = "FuzzRow";
    static auto CsvFields() {
        using CsvData::Field;
        return std::array{Field("Text", &FuzzRow::Text),   Field("Flag", &FuzzRow::Flag),
                          Field("Int", &FuzzRow::Int),     Field("Float", &FuzzRow::Float),
                          Field("Big", &FuzzRow::Big),     Field("Dec", &FuzzRow::Dec),
                          Field("Color", &FuzzRow::Color), Field("Ints", &FuzzRow::Ints)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::ClearSinks();  // the log would only slow the search down
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)CsvData::CSV::Parse<FuzzRow>(text, 0);
    CsvData::TbJourneyList::LoadFromText(text);
    for (const auto& row : CsvData::TbJourneyList::List()) (void)row->GetGameTarget();
    CsvData::TbDailyLevelList::LoadFromText(text);
    CsvData::TbBoxList::LoadFromText(text);
    CsvData::TbFeedbackOptionList::LoadFromText(text);
    return 0;
}
