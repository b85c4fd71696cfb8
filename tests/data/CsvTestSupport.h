/*
 * Gives the CSV tests two shared pieces: a fixture that routes engine log lines into memory, and a
 * row type that maps one member of each listed type to a column. Tests deriving from LogTest load
 * data, then read Errors() or `log` directly. The sink lives from SetUp() to TearDown().
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "csvdata/CsvField.h"
#include "engine/Log.h"

namespace csv_test {

/// Captures the log for the test's duration.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log = std::make_shared<engine::CaptureLogSink>();
        // Sinks left over from elsewhere go first, so `log` is the one sink in place when the test
        // body starts.
        engine::Log::ClearSinks();
        engine::Log::AddSink(log);
    }
    void TearDown() override { engine::Log::ClearSinks(); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& line : log->Lines()) {
            if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
        }
        return lines;
    }

    std::shared_ptr<engine::CaptureLogSink> log;
};

/// A row with one field of every type the reader knows.
struct AllTypes : CsvData::CsvRow {
    // The unusual defaults ("unset", -1, {99}) show whether the reader wrote a member or left it
    // alone.
    std::string Name = "unset";
    bool Flag = false;
    int Count = -1;
    float Ratio = -1.0f;
    CsvData::BigInteger Big;
    CsvData::Decimal Money;
    engine::Color Tint = engine::Color::Clear();
    std::vector<int> Ids = {99};

    static constexpr std::string_view CsvTypeName = "AllTypes";
    static auto CsvFields() {
        using CsvData::Field;
        return std::array{Field("Name", &AllTypes::Name),   Field("Flag", &AllTypes::Flag),
                          Field("Count", &AllTypes::Count), Field("Ratio", &AllTypes::Ratio),
                          Field("Big", &AllTypes::Big),     Field("Money", &AllTypes::Money),
                          Field("Tint", &AllTypes::Tint),   Field("Ids", &AllTypes::Ids)};
    }
};

}  // namespace csv_test
