#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace CsvData {

/// An integer of any size, kept as its decimal digits. Authored tables rarely need one; the reader offers
/// it so a column never has to be squeezed into 32 bits.
struct BigInteger {
    bool negative = false;
    /// Decimal digits without leading zeros; empty for zero.
    std::string digits;

    std::string ToString() const;
    bool operator==(const BigInteger&) const = default;
};

/// A base-10 number with up to 28 digits after the point and a coefficient below 2^96, kept exactly.
struct Decimal {
    bool negative = false;
    /// The coefficient's decimal digits without leading zeros; empty for zero.
    std::string digits;
    /// Digits after the point (0 … 28); trailing zeros are dropped.
    int scale = 0;

    std::string ToString() const;
    double ToDouble() const;
    bool operator==(const Decimal&) const = default;
};

/// Removes white space (ASCII and the Unicode space characters, read as UTF-8) from both ends.
std::string_view TrimSpace(std::string_view text);

/// A decimal integer: optional ASCII white space, an optional sign, digits, optional white space. False
/// for anything else and for values outside 32 bits; `out` is untouched then.
bool ParseInt32(std::string_view text, int32_t& out);

// Cell conversions, one per field type. Each gets the trimmed cell text; false means the text doesn't
// convert, and `out` keeps what it held.
bool ReadCell(std::string_view text, std::string& out);
bool ReadCell(std::string_view text, bool& out);
bool ReadCell(std::string_view text, int32_t& out);
bool ReadCell(std::string_view text, float& out);
bool ReadCell(std::string_view text, BigInteger& out);
bool ReadCell(std::string_view text, Decimal& out);
bool ReadCell(std::string_view text, engine::Color& out);
bool ReadCell(std::string_view text, std::vector<int>& out);

}  // namespace CsvData
