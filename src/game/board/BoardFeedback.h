#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin {

/// The sounds and vibrations of board play. The board asks for them by the names of the sound
/// catalogue's clips ("good", "cool", "excellent", "shapeSelect", "shapeDrop", "failed", "revive",
/// "start"); the device services install the implementation that plays them (AudioManager and
/// VibrateManager). Until then the installed one plays nothing and keeps a record of what was asked,
/// which is what tests read.
class BoardFeedback {
  public:
    enum class Kind { Sound, ClearSound, ClearVibrate };
    struct Request {
        Kind kind;
        /// The clip (Sound), or "" otherwise.
        std::string clip;
        /// The number of lines (ClearVibrate), or 0 otherwise.
        int lines = 0;
    };

    virtual ~BoardFeedback() = default;

    /// One of the catalogue's clips, once.
    virtual void PlaySound(std::string_view clip);
    /// The next of the rising line-clear sounds.
    virtual void PlayClearSound();
    /// The haptic preset for `lineCnt` lines cleared at once.
    virtual void DoClearVibrate(int lineCnt);

    /// What was asked of this one so far.
    const std::vector<Request>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    /// How many times `clip` was asked for.
    size_t SoundCount(std::string_view clip) const;

    /// The installed feedback (a recording one until something is installed).
    static BoardFeedback& Get();
    /// Replaces it; null puts a fresh recording one back.
    static void Install(std::unique_ptr<BoardFeedback> feedback);

  protected:
    std::vector<Request> requests_;
};

}  // namespace Tavrin
