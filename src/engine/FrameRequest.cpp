/*
 * Takes one off the shared count of frame requests, once per handle, unless that count has
 * expired.
 */
#include "engine/FrameRequest.h"

namespace engine {

FrameRequest& FrameRequest::operator=(FrameRequest&& other) noexcept {
    if (this != &other) {
        Release();
        count_ = std::move(other.count_);
    }
    return *this;
}

void FrameRequest::Release() {
    if (auto count = count_.lock()) --*count;
    count_.reset();
}

}  // namespace engine
