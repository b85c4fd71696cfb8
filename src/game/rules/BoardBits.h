#pragma once
#include <cstdint>

namespace Tavrin::rules {

/// One bit per board cell, row by row (bit row × side + column). 128 bits hold every board up to 11 × 11.
__extension__ typedef unsigned __int128 BoardBits;

/// The widest board the bits can hold.
inline constexpr int kMaxSide = 11;

constexpr BoardBits Bit(int index) {
    return BoardBits(1) << index;
}

inline int CountBits(BoardBits bits) {
    return __builtin_popcountll(static_cast<uint64_t>(bits)) +
           __builtin_popcountll(static_cast<uint64_t>(bits >> 64));
}

/// The index of the lowest set bit; `bits` must not be empty.
inline int LowestBit(BoardBits bits) {
    const auto low = static_cast<uint64_t>(bits);
    return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<uint64_t>(bits >> 64));
}

/// Calls `f(index)` for every set bit, lowest first (that is, row by row).
template <class F>
void ForEachBit(BoardBits bits, F&& f) {
    while (bits) {
        f(LowestBit(bits));
        bits &= bits - 1;
    }
}

/// `bits` moved so that the bit at index + offset lands on index (a negative offset moves the other way).
constexpr BoardBits ShiftDown(BoardBits bits, int offset) {
    return offset >= 0 ? bits >> offset : bits << -offset;
}

/// The masks of one board side: every cell, each row and column, the edges.
struct BoardMasks {
    int side = 0;
    BoardBits all = 0;
    BoardBits rows[kMaxSide] = {};
    BoardBits columns[kMaxSide] = {};

    /// The masks of a side 1 … kMaxSide (built once per side).
    static const BoardMasks& Of(int side);
};

}  // namespace Tavrin::rules
