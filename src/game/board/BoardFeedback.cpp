/*
 * Appends each request to one list in call order and keeps the single shared instance in a
 * function-local slot. Get reaches that slot and Install replaces what it holds.
 */
#include "game/board/BoardFeedback.h"

#include "engine/RunScope.h"

namespace Tavrin {

namespace {
std::unique_ptr<BoardFeedback>& InstalledFeedback() {
    static engine::RunLocal<std::unique_ptr<BoardFeedback>> feedback{
        engine::madeEachRun, [] { return std::make_unique<BoardFeedback>(); }};
    return feedback;
}
}  // namespace

void BoardFeedback::PlaySound(std::string_view clip) {
    requests_.push_back({Kind::Sound, std::string(clip), 0});
}

void BoardFeedback::PlayClearSound() {
    requests_.push_back({Kind::ClearSound, {}, 0});
}

void BoardFeedback::DoClearVibrate(int lineCnt) {
    requests_.push_back({Kind::ClearVibrate, {}, lineCnt});
}

size_t BoardFeedback::SoundCount(std::string_view clip) const {
    size_t n = 0;
    for (const auto& r : requests_) n += r.kind == Kind::Sound && r.clip == clip ? 1 : 0;
    return n;
}

BoardFeedback& BoardFeedback::Get() {
    return *InstalledFeedback();
}

void BoardFeedback::Install(std::unique_ptr<BoardFeedback> feedback) {
    // Null becomes a new recorder, so Get can dereference the slot without a check. The assignment
    // destroys the former instance, so a reference taken from Get earlier must not be used after
    // this.
    InstalledFeedback() = feedback ? std::move(feedback) : std::make_unique<BoardFeedback>();
}

}  // namespace Tavrin
