#pragma once

namespace Tavrin {

/// What the game remembers of the store-rating prompt, for good: whether the player chose a star,
/// whether feedback was sent, how many qualifying checks ran and the finished-game total at the last
/// one. Stored whole as "RateData".
struct RateData {
    static constexpr const char* kSaveKey = "RateData";

    bool Rated = false;
    int checkCount = 0;
    bool feedbacked = false;
    int lastCheckPlayCount = 0;

    /// The stored members under their stored names (defined beside Save and Load, which alone use it).
    static auto Fields();

    void Save() const;
    /// The stored record; a fresh one when none is stored or the stored one fails its check.
    static RateData Load();
};

}  // namespace Tavrin
