/*
 * Pins down how CSV text becomes cells, rows and typed records. The tests go from the inside out:
 * SplitLine on a single line, loadData on whole texts, then Parse, which takes a text and the
 * zero-based line of its header and returns one record for each line after it. Tests on a LogTest
 * fixture also compare the logged errors, so the wording of those messages is fixed here too. The
 * conversion tables at the end send single cells through the same Parse call, using AllTypes as
 * the record.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "csvdata/CSV.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbJourney.h"
#include "data/CsvTestSupport.h"

namespace {

using csv_test::AllTypes;
using CsvData::CSV;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Cells = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Cells cells;
};

class CsvSplitLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CsvSplitLine, GivesTheCellsOfTheLine) {
    // ElementsAreArray checks count and order, so a cell that drops out and a cell that comes back
    // empty are told apart.
    EXPECT_THAT(CSV::SplitLine(GetParam().line), ElementsAreArray(GetParam().cells)) << GetParam().line;
}

// A quoted cell is recognised only straight after a comma, so position matters: "a,b" in second
// place gives the cell a,b, but in first place it gives an empty cell. An empty cell still holds
// its column, while a plain cell containing a quote vanishes and shortens the row, as 1,a"b,2
// becomes 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvSplitLine,
    ::testing::Values(SplitCase{"", {""}},                     // a blank line is one empty cell
                      SplitCase{"a,b,c", {"a", "b", "c"}},     //
                      SplitCase{"a,,c,", {"a", "", "c", ""}},  // empty cells, also at the end
                      SplitCase{",", {"", ""}},                //
                      SplitCase{R"(3,"5=10|12=3",x)", {"3", "5=10|12=3", "x"}},  // quoted after a comma
                      SplitCase{R"(1,"a,b",2)", {"1", "a,b", "2"}},              // commas inside quotes
                      SplitCase{R"(1,"a,b)", {"1", "a,b"}},          // unclosed quote runs to the end
                      SplitCase{R"(1,"ab"cd,2)", {"1", "ab", "2"}},  // text after the closing quote is lost
                      SplitCase{R"(1,"a""b",2)", {"1", "a", "2"}},   // no escape for a quote
                      SplitCase{R"(1,"",2)", {"1", "", "2"}},        //
                      SplitCase{R"(1,")", {"1", ""}},                //
                      SplitCase{R"(1,a"b,2)", {"1", "2"}},           // plain cell with a quote: no cell
                      SplitCase{R"(1, "a,b",2)", {"1", "2"}},  // a space before the quote makes it plain
                      SplitCase{R"("a,b",c)", {"", "c"}},      // a quoted first cell reads as empty
                      SplitCase{R"("x)", {""}},                //
                      SplitCase{R"(a"b,c)", {"c"}}));          // a first plain cell with a quote: no cell

struct LinesCase {
    const char* text;
    size_t rows;
};

class CsvLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CsvLines, SplitAtEveryKindOfLineBreak) {
    CSV csv;
    csv.loadData(GetParam().text);
    EXPECT_EQ(csv.Rows().size(), GetParam().rows);
    // The row count alone would still pass if a carriage return stayed at the end of a cell.
    for (const auto& row : csv.Rows()) {
        for (const auto& cell : row) EXPECT_EQ(cell.find_first_of("\r\n"), std::string::npos);
    }
}

// A break ends a row and a final break opens no further one, so "a\n" is one row and "\n" is one
// blank row. CR LF counts as one break: in "a\r\r\nb" the first CR ends a, the CR LF pair ends a
// blank row, and b is the third.
INSTANTIATE_TEST_SUITE_P(Cases, CsvLines,
                         ::testing::Values(LinesCase{"", 0}, LinesCase{"a", 1}, LinesCase{"a\n", 1},
                                           LinesCase{"a\nb", 2}, LinesCase{"a\r\nb\r\n", 2},
                                           LinesCase{"a\rb", 2}, LinesCase{"a\n\nb", 3}, LinesCase{"\n", 1},
                                           LinesCase{"a\r\n\r\n", 2}, LinesCase{"a\n\r", 2},
                                           LinesCase{"a\r\r\nb", 3}));

// Appending instead of replacing would leave four rows here.
TEST(CsvLoadData, ReplacesWhatWasReadBefore) {
    CSV csv;
    csv.loadData("a\nb\nc");
    csv.loadData("x");
    ASSERT_EQ(csv.Rows().size(), 1u);
    EXPECT_THAT(csv.Rows()[0], ElementsAre("x"));
}

// WithParamInterface is used because LogTest already brings in testing::Test; TestWithParam would
// add a second copy of that base.
class CsvHeader : public csv_test::LogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CsvHeader, BindsColumnsByTrimmedCaseInsensitiveNamesInAnyOrder) {
    const auto rows = CSV::Parse<CsvData::TbDailyLevel>(GetParam(), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, 7);
    EXPECT_EQ(rows[0].LevelId, 12);
    EXPECT_EQ(rows[0].Year, 2024);
    EXPECT_EQ(rows[0].DayOfYear, 60);
    // Unknown and repeated columns are not errors: the Note cell and the second LevelId value, 99,
    // are dropped without a log line.
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvHeader,
                         ::testing::Values("ID, LevelId ,Year,DayOfYear\n7,12,2024,60",
                                           "dayofyear,LEVELID,year,id\n60,12,2024,7\n",
                                           "\tId\t,Note,levelid,YEAR, DayOfYear\r\n7,ignored,12,2024,60\r\n",
                                           // Only the first column of a name binds.
                                           "ID,LevelId,Year,DayOfYear,LevelId\n7,12,2024,60,99"));

using CsvRows = csv_test::LogTest;

TEST_F(CsvRows, QuotedCellKeepsCommasAndBarsAndUnknownColumnsAreIgnored) {
    const auto rows = CSV::Parse<CsvData::TbJourney>("ID,TargetItems,Note\n3,\"5=10|12=3\",x\n", 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, 3);
    EXPECT_EQ(rows[0].TargetItems, "5=10|12=3");
    EXPECT_TRUE(Errors().empty());

    const auto withCommas = CSV::Parse<CsvData::TbJourney>("ID,TargetItems\n4,\"1=2,3=4|5=6\"\n", 0);
    ASSERT_EQ(withCommas.size(), 1u);
    EXPECT_EQ(withCommas[0].TargetItems, "1=2,3=4|5=6");
}

// The row 5,7,8,9 has two cells more than the header, so it logs two messages. Both name the first
// column and its value, ID:5, not the surplus 8 and 9, which makes them identical. The short row
// logs nothing.
TEST_F(CsvRows, SurplusCellsAreLoggedOncePerCellUnderTheFirstColumnsField) {
    const auto rows = CSV::Parse<CsvData::TbDailyLevel>("ID,LevelId\n5,7,8,9\n6,1\n", 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ID, 5);
    EXPECT_EQ(rows[0].LevelId, 7);
    EXPECT_THAT(Errors(), ElementsAre("Csv Parse Error.ID:5", "Csv Parse Error.ID:5"));
}

// Note matches no field, so the name in the message is blank; the first cell is quoted untrimmed,
// with both its spaces.
TEST_F(CsvRows, SurplusCellWithNoFieldOnTheFirstColumnIsLoggedWithoutAName) {
    const auto rows = CSV::Parse<CsvData::TbDailyLevel>("Note,ID\n n ,1,x\n", 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, 1);
    EXPECT_THAT(Errors(), ElementsAre("Csv Parse Error.: n "));
}

// An empty cell is a valid zero, so only abc is logged. The message holds the trimmed value and a
// line number counted from one with the header included, hence 3 for the second record.
TEST_F(CsvRows, EmptyIntIsZeroAndTextIsLoggedWithItsLineNumber) {
    const auto rows = CSV::Parse<CsvData::TbDailyLevel>("ID,LevelId,Year\r\n1,,2024\r\n2, abc ,2025\r\n", 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].LevelId, 0);
    EXPECT_EQ(rows[1].LevelId, 0);
    EXPECT_EQ(rows[1].Year, 2025);  // the row goes on after the bad cell
    EXPECT_THAT(Errors(), ElementsAre("Csv Parse Error. Type:TbDailyLevel Field:LevelId Line:3 Val:abc"));
}

TEST_F(CsvRows, LineNumbersCountFromTheFileStartWhateverTheStartLine) {
    const auto rows = CSV::Parse<CsvData::TbDailyLevel>("title line\nID,Year\n1,x\n", 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_THAT(Errors(), ElementsAre("Csv Parse Error. Type:TbDailyLevel Field:Year Line:3 Val:x"));
}

// A blank line splits into one empty cell, which converts to ID 0 without an error. The record
// stays in the result, so the positions of later rows still match their lines.
TEST_F(CsvRows, BlankLineGivesADefaultRecordInItsPlace) {
    const auto rows = CSV::Parse<CsvData::TbDailyLevel>("ID,LevelId\n1,2\n\n3,4\n", 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].ID, 0);
    EXPECT_EQ(rows[1].LevelId, 0);
    EXPECT_EQ(rows[2].ID, 3);
    EXPECT_TRUE(Errors().empty());
}

// The cell a"b vanishes, leaving 1, 2024 and 5, so Year takes 2024 and LevelId takes 5. The quoted
// 9 in first place only turns empty, so the cells after it keep their columns.
TEST_F(CsvRows, CellWithAQuoteDropsOutAndTheRestMoveLeft) {
    const auto rows = CSV::Parse<CsvData::TbDailyLevel>("ID,Year,LevelId\n1,a\"b,2024,5\n\"9\",2023,8\n", 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Year, 2024);
    EXPECT_EQ(rows[0].LevelId, 5);
    EXPECT_EQ(rows[1].ID, 0);  // quoted first cell
    EXPECT_EQ(rows[1].Year, 2023);
}

TEST_F(CsvRows, NoHeaderGivesNoRecords) {
    EXPECT_TRUE(CSV::Parse<CsvData::TbDailyLevel>("", 0).empty());
    EXPECT_TRUE(CSV::Parse<CsvData::TbDailyLevel>("ID\n1", 5).empty());
    EXPECT_THAT(Errors(), ElementsAre("Csv Parse Error. Type:TbDailyLevel No Header Line:1",
                                      "Csv Parse Error. Type:TbDailyLevel No Header Line:6"));
}

// INDEX is filled from the file here: the only record keeps 41, although its position is 0.
TEST_F(CsvRows, IndexColumnBindsLikeAnyField) {
    const auto rows = CSV::Parse<CsvData::TbDailyLevel>("index,ID\n41,1\n", 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].INDEX, 41);
}

// Every field type, through the whole reader: header "Key,<column>", row "k,<cell>".
struct ConvertCase {
    const char* column;
    // Raw CSV text, so a cell containing a comma has to bring its own quotes.
    const char* cell;
    bool logged;
    std::function<void(const AllTypes&)> check;
};

class CsvConvert : public csv_test::LogTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(CsvConvert, ConvertsByTheFieldsType) {
    const auto& c = GetParam();
    // The Key column matches no field and is there to keep the tested cell out of first place,
    // where a quoted cell would read as empty. A Ratio of "1,234.5" becomes the row k,"1,234.5".
    const std::string text = std::string("Key,") + c.column + "\nk," + c.cell + "\n";
    const auto rows = CSV::Parse<AllTypes>(text, 0);
    ASSERT_EQ(rows.size(), 1u);
    SCOPED_TRACE(text);
    c.check(rows[0]);
    const auto errors = Errors();
    if (c.logged) {
        // This must stop the test on a mismatch, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], ::testing::StartsWith(std::string("Csv Parse Error. Type:AllTypes Field:") +
                                                     c.column + " Line:2 Val:"));
    } else {
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

void Near(float actual, float expected) {
    EXPECT_FLOAT_EQ(actual, expected);
}
// The value is the digits divided by ten to the power of scale, so Dec("1999", 2) is 19.99. Zero
// has no digits and scale 0.
CsvData::Decimal Dec(const char* digits, int scale, bool negative = false) {
    return {negative, digits, scale};
}
// The sign is kept apart from the digits, and zero is the empty digit string, not "0".
CsvData::BigInteger Big(const char* digits, bool negative = false) {
    return {negative, digits};
}

// Trimming also covers the UTF-8 no-break space and ideographic space, and inner spaces stay. In
// the third case the letter x also ends the hex escape before it; a hex digit there would be read
// as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Text, CsvConvert,
    ::testing::Values(
        ConvertCase{"Name", "  hello world  ", false, [](auto& r) { EXPECT_EQ(r.Name, "hello world"); }},
        ConvertCase{"Name", "\"a, b\"", false, [](auto& r) { EXPECT_EQ(r.Name, "a, b"); }},
        ConvertCase{"Name", "\xC2\xA0x\xE3\x80\x80", false, [](auto& r) { EXPECT_EQ(r.Name, "x"); }},
        ConvertCase{"Name", "", false, [](auto& r) { EXPECT_EQ(r.Name, ""); }}));

// The match is exact after trimming: True, yes and 2 all read as false, and none of them is
// logged.
INSTANTIATE_TEST_SUITE_P(
    Bool, CsvConvert,
    ::testing::Values(ConvertCase{"Flag", "1", false, [](auto& r) { EXPECT_TRUE(r.Flag); }},
                      ConvertCase{"Flag", " true ", false, [](auto& r) { EXPECT_TRUE(r.Flag); }},
                      ConvertCase{"Flag", "True", false, [](auto& r) { EXPECT_FALSE(r.Flag); }},
                      ConvertCase{"Flag", "yes", false, [](auto& r) { EXPECT_FALSE(r.Flag); }},
                      ConvertCase{"Flag", "2", false, [](auto& r) { EXPECT_FALSE(r.Flag); }}));

// The -1 tells a failed conversion from the 0 of an empty cell. 2147483648 is one above the
// largest int and fails instead of wrapping, and 1.0 fails although its value is whole.
INSTANTIATE_TEST_SUITE_P(
    Int, CsvConvert,
    ::testing::Values(ConvertCase{"Count", "", false, [](auto& r) { EXPECT_EQ(r.Count, 0); }},
                      ConvertCase{"Count", "-12", false, [](auto& r) { EXPECT_EQ(r.Count, -12); }},
                      ConvertCase{"Count", "+12", false, [](auto& r) { EXPECT_EQ(r.Count, 12); }},
                      ConvertCase{"Count", "-2147483648", false,
                                  [](auto& r) { EXPECT_EQ(r.Count, std::numeric_limits<int>::min()); }},
                      ConvertCase{"Count", "2147483648", true, [](auto& r) { EXPECT_EQ(r.Count, -1); }},
                      ConvertCase{"Count", "abc", true, [](auto& r) { EXPECT_EQ(r.Count, -1); }},
                      ConvertCase{"Count", "1.0", true, [](auto& r) { EXPECT_EQ(r.Count, -1); }},
                      ConvertCase{"Count", "1 2", true, [](auto& r) { EXPECT_EQ(r.Count, -1); }}));

// Parentheses or a trailing minus negate, but (-3) has both kinds of sign and fails. Size has two
// limits: 1e39 fits a double but not a float and becomes infinity without a log line, while 1e400
// exceeds a double too and is logged. Too small a value, such as 1e-400, is simply 0.
INSTANTIATE_TEST_SUITE_P(
    Float, CsvConvert,
    ::testing::Values(ConvertCase{"Ratio", "", false, [](auto& r) { Near(r.Ratio, 0.0f); }},
                      ConvertCase{"Ratio", "1.5", false, [](auto& r) { Near(r.Ratio, 1.5f); }},
                      ConvertCase{"Ratio", ".25", false, [](auto& r) { Near(r.Ratio, 0.25f); }},
                      ConvertCase{"Ratio", "-2.5e3", false, [](auto& r) { Near(r.Ratio, -2500.0f); }},
                      ConvertCase{"Ratio", "(3)", false, [](auto& r) { Near(r.Ratio, -3.0f); }},
                      ConvertCase{"Ratio", "4-", false, [](auto& r) { Near(r.Ratio, -4.0f); }},
                      ConvertCase{"Ratio", "\"1,234.5\"", false, [](auto& r) { Near(r.Ratio, 1234.5f); }},
                      ConvertCase{"Ratio", "1e-400", false, [](auto& r) { Near(r.Ratio, 0.0f); }},
                      ConvertCase{"Ratio", "1e39", false, [](auto& r) { EXPECT_TRUE(std::isinf(r.Ratio)); }},
                      ConvertCase{"Ratio", "-Infinity", false,
                                  [](auto& r) { EXPECT_TRUE(std::isinf(r.Ratio) && r.Ratio < 0); }},
                      ConvertCase{"Ratio", "1e400", true, [](auto& r) { Near(r.Ratio, -1.0f); }},
                      ConvertCase{"Ratio", "x", true, [](auto& r) { Near(r.Ratio, -1.0f); }},
                      ConvertCase{"Ratio", "(-3)", true, [](auto& r) { Near(r.Ratio, -1.0f); }},
                      ConvertCase{"Ratio", "1e", true, [](auto& r) { Near(r.Ratio, -1.0f); }},
                      ConvertCase{"Ratio", ".", true, [](auto& r) { Near(r.Ratio, -1.0f); }}));

// Fractions and exponents are accepted when the result is whole: 1.5e3 is 1500, but 1.5 alone
// fails. A failure gives the same zero as an empty cell, so only the log line separates them.
INSTANTIATE_TEST_SUITE_P(
    BigInteger, CsvConvert,
    ::testing::Values(
        ConvertCase{"Big", "", false, [](auto& r) { EXPECT_EQ(r.Big, Big("")); }},
        ConvertCase{"Big", "123456789012345678901234567890", false,
                    [](auto& r) { EXPECT_EQ(r.Big.ToString(), "123456789012345678901234567890"); }},
        ConvertCase{"Big", "-0042", false, [](auto& r) { EXPECT_EQ(r.Big, Big("42", true)); }},
        ConvertCase{"Big", "1.5e3", false, [](auto& r) { EXPECT_EQ(r.Big.ToString(), "1500"); }},
        ConvertCase{"Big", "2.00", false, [](auto& r) { EXPECT_EQ(r.Big.ToString(), "2"); }},
        ConvertCase{"Big", "1.5", true, [](auto& r) { EXPECT_EQ(r.Big, Big("")); }},
        ConvertCase{"Big", "1e99999", true, [](auto& r) { EXPECT_EQ(r.Big, Big("")); }}));

// Trailing zeros are dropped, so 19.990 is stored as 1999 with scale 2. The 29-place case is an
// exact tie: the 5 is cut and the even 8 before it stays. The largest value is 2 to the 96th minus
// 1, and one more is logged, while 1e-50 rounds to zero without an error.
INSTANTIATE_TEST_SUITE_P(
    Decimal, CsvConvert,
    ::testing::Values(
        ConvertCase{"Money", "", false, [](auto& r) { EXPECT_EQ(r.Money, Dec("", 0)); }},
        ConvertCase{"Money", "19.990", false, [](auto& r) { EXPECT_EQ(r.Money, Dec("1999", 2)); }},
        ConvertCase{"Money", "-0.5", false, [](auto& r) { EXPECT_EQ(r.Money.ToString(), "-0.5"); }},
        // Beyond 28 places the value is rounded half to even.
        ConvertCase{"Money", "0.12345678901234567890123456785", false,
                    [](auto& r) { EXPECT_EQ(r.Money.ToString(), "0.1234567890123456789012345678"); }},
        ConvertCase{"Money", "79228162514264337593543950335", false,
                    [](auto& r) { EXPECT_EQ(r.Money.ToString(), "79228162514264337593543950335"); }},
        ConvertCase{"Money", "79228162514264337593543950336", true,
                    [](auto& r) { EXPECT_EQ(r.Money, Dec("", 0)); }},
        ConvertCase{"Money", "1e-50", false, [](auto& r) { EXPECT_EQ(r.Money, Dec("", 0)); }},
        ConvertCase{"Money", "ten", true, [](auto& r) { EXPECT_EQ(r.Money, Dec("", 0)); }}));

// The length check counts the "#" and comes out as black with no log line, so #FF00008, eight
// characters, never has its digits read. With nine or more, a pair that is not two hex digits is
// logged and gives Clear; a minus sign does not pass as a digit.
INSTANTIATE_TEST_SUITE_P(
    Color, CsvConvert,
    ::testing::Values(
        ConvertCase{"Tint", "#FF000080", false,
                    [](auto& r) {
                        // The pairs are red, green, blue, alpha; hex 80 is 128, hence 128/255.
                        EXPECT_EQ(r.Tint, (engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
                    }},
        ConvertCase{"Tint", "#ff8000ffee", false,
                    [](auto& r) {
                        // Characters after the eighth digit, here ee, are ignored.
                        EXPECT_EQ(r.Tint, (engine::Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
                    }},
        // Eight characters or fewer, or no "#": opaque black.
        ConvertCase{"Tint", "#FF0000", false, [](auto& r) { EXPECT_EQ(r.Tint, engine::Color::Black()); }},
        ConvertCase{"Tint", "#FF00008", false, [](auto& r) { EXPECT_EQ(r.Tint, engine::Color::Black()); }},
        ConvertCase{"Tint", "FF00FF00FF", false, [](auto& r) { EXPECT_EQ(r.Tint, engine::Color::Black()); }},
        ConvertCase{"Tint", "", false, [](auto& r) { EXPECT_EQ(r.Tint, engine::Color::Black()); }},
        ConvertCase{"Tint", "#GG000000", true, [](auto& r) { EXPECT_EQ(r.Tint, engine::Color::Clear()); }},
        ConvertCase{"Tint", "#-1000000", true, [](auto& r) { EXPECT_EQ(r.Tint, engine::Color::Clear()); }}));

// An empty cell is an empty list, but an empty element is 0, so the trailing comma in 4,x, 5, adds
// a fourth entry. Unlike a bad Int cell, a bad element becomes 0 without being logged, and 1|2 is
// one such element because only commas separate.
INSTANTIATE_TEST_SUITE_P(
    IntList, CsvConvert,
    ::testing::Values(ConvertCase{"Ids", "", false, [](auto& r) { EXPECT_TRUE(r.Ids.empty()); }},
                      ConvertCase{"Ids", "7", false, [](auto& r) { EXPECT_THAT(r.Ids, ElementsAre(7)); }},
                      ConvertCase{"Ids", "\"1,2,3\"", false,
                                  [](auto& r) { EXPECT_THAT(r.Ids, ElementsAre(1, 2, 3)); }},
                      ConvertCase{"Ids", "\"4,x, 5,\"", false,
                                  [](auto& r) { EXPECT_THAT(r.Ids, ElementsAre(4, 0, 5, 0)); }},
                      ConvertCase{"Ids", "1|2", false, [](auto& r) { EXPECT_THAT(r.Ids, ElementsAre(0)); }}));

// Eight declared fields plus INDEX make nine. Positions 6 and 7 follow the order of declaration in
// AllTypes, so reordering its fields breaks this test.
TEST(CsvFields, IndexIsAddedAfterTheDeclaredFields) {
    const auto& fields = CsvData::FieldsOf<AllTypes>();
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(fields.back().name, "INDEX");
    EXPECT_EQ(fields.back().Type(), CsvData::FieldType::Int);
    EXPECT_EQ(fields[6].Type(), CsvData::FieldType::Color);
    EXPECT_EQ(fields[7].Type(), CsvData::FieldType::IntList);
}

}  // namespace
