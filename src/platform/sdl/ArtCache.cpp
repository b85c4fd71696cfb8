/*
 * Keeps the drawn pictures in one binary file and draws them on several threads when that file
 * cannot be used. LoadOrDraw tries Load first; if it yields nothing, DrawAndStore draws and passes
 * the result to Store. Store and Load must agree on the layout: magic, format, version, count,
 * then a name, a presence byte and perhaps a picture per entry, and last a checksum over
 * everything before it. Numbers are kept in the machine's own byte order.
 */
#include "platform/sdl/ArtCache.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "engine/FileReplace.h"
#include "engine/Log.h"

namespace sdl {

extern const char* const kArtVersion;

namespace {

constexpr char kMagic[] = "TAVRINART\n";
// Must change together with the byte layout; a file with another number is turned away before any
// later field is read.
constexpr uint32_t kFormat = 1;
// Far above the real art (tens of megabytes); a larger file is not ours.
constexpr uint64_t kMaxFileBytes = 1ull << 30;
// 16384 pixels. With both sides capped, width * height * 4 is at most 2^30, so the size check in
// ReadPicture cannot overflow.
constexpr int kMaxSide = 1 << 14;

// A damaged byte anywhere changes this: 64-bit words folded with a multiply and a shift, in four
// independent lanes so that the processor works on them side by side.
uint64_t Checksum(const char* data, size_t size) {
    uint64_t lanes[4] = {0x9e3779b97f4a7c15ull ^ size, 0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull,
                         0x2545f4914f6cdd1dull};
    size_t i = 0;
    // Takes whole 32-byte blocks only. For 70 bytes the blocks start at 0 and 32, and the last
    // loop folds in bytes 64 to 69 one by one.
    for (; i + 32 <= size; i += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            uint64_t word;
            // Copied rather than read through a cast pointer, which would break the aliasing rules
            // and might be misaligned.
            std::memcpy(&word, data + i + 8 * lane, 8);
            uint64_t& h = lanes[lane];
            h = (h ^ word) * 0xff51afd7ed558ccdull;
            h ^= h >> 29;
        }
    }
    // The differing factors keep two equal lanes from simply cancelling out in the xor.
    uint64_t h = lanes[0] ^ (lanes[1] * 3) ^ (lanes[2] * 5) ^ (lanes[3] * 7);
    for (; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 31);
}

class Writer {
  public:
    template <class T>
    void Put(T value) {
        // Copies the value's raw bytes, so T must be a plain type without pointers or padding.
        const char* bytes = reinterpret_cast<const char*>(&value);
        out.append(bytes, sizeof value);
    }
    void PutText(const std::string& text) {
        Put(static_cast<uint32_t>(text.size()));
        out += text;
    }
    std::string out;
};

// Every read checks that the bytes are there; a short or absurd file just fails.
class Reader {
  public:
    Reader(const char* data, size_t end) : data_(data), end_(end) {}
    template <class T>
    bool Get(T& value) {
        // Subtracting cannot wrap because at_ never passes end_, whereas adding a huge size to at_
        // could.
        if (end_ - at_ < sizeof value) return false;
        std::memcpy(&value, data_ + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool GetText(std::string& text, uint32_t maxSize) {
        uint32_t size = 0;
        // The length is checked against both limits before the text is allocated. After a failure
        // the position may already be past the length, so callers give up instead of retrying.
        if (!Get(size) || size > maxSize || end_ - at_ < size) return false;
        text.assign(data_ + at_, size);
        at_ += size;
        return true;
    }
    bool GetBytes(std::vector<uint8_t>& bytes, uint64_t size) {
        if (end_ - at_ < size) return false;
        bytes.assign(data_ + at_, data_ + at_ + size);
        at_ += size;
        return true;
    }
    bool AtEnd() const { return at_ == end_; }

  private:
    const char* data_;
    size_t end_;
    size_t at_ = 0;
};

bool ReadPicture(Reader& in, SpriteImage& image) {
    uint8_t maskOnly = 0;
    uint64_t bytes = 0;
    if (!in.Get(image.width) || !in.Get(image.height)) return false;
    for (int& b : image.border)
        if (!in.Get(b)) return false;
    if (!in.Get(image.borderUnitsPerPixel) || !in.Get(maskOnly) || !in.Get(bytes)) return false;
    // Negative sides must be refused before the product below, where the conversion to unsigned
    // would make them enormous.
    if (image.width < 0 || image.height < 0 || image.width > kMaxSide || image.height > kMaxSide)
        return false;
    // The stored byte count must match the sides exactly: a 2 by 3 picture needs 24 bytes.
    if (bytes != uint64_t(image.width) * uint64_t(image.height) * 4) return false;
    image.maskOnly = maskOnly != 0;
    return in.GetBytes(image.rgba, bytes);
}

void WritePicture(Writer& out, const SpriteImage& image) {
    out.Put(image.width);
    out.Put(image.height);
    for (int b : image.border) out.Put(b);
    out.Put(image.borderUnitsPerPixel);
    out.Put(static_cast<uint8_t>(image.maskOnly ? 1 : 0));
    out.Put(static_cast<uint64_t>(image.rgba.size()));
    out.out.append(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size());
}

ArtCache::Pictures DrawEvery(const std::stop_token& stop) {
    const auto& names = ProceduralArt::Names();
    ArtCache::Pictures pictures(names.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The shared counter gives each index to one thread, and the vector already has its full
        // size, so the threads write separate slots without a lock. A stop request is noticed
        // between pictures, leaving the remaining slots empty.
        for (size_t i = next++; i < names.size() && !stop.stop_requested(); i = next++)
            pictures[i] = ProceduralArt::Draw(names[i]);
    };
    // hardware_concurrency may answer 0 when the count is unknown; the clamp then leaves one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: with 4 threads, 3 are started here. They
    // must be joined before returning, as they use this function's locals.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return pictures;
}

}  // namespace

ArtCache::ArtCache(std::string folder, std::string version)
    : folder_(std::move(folder)), version_(std::move(version)) {
    if (!folder_.empty()) path_ = (std::filesystem::path(folder_) / ("art-" + version_ + ".bin")).string();
}

std::string ArtCache::CurrentVersion() {
    return kArtVersion;
}

std::optional<ArtCache::Pictures> ArtCache::Load() const {
    if (path_.empty()) return std::nullopt;
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(path_, ec);
    if (ec) return std::nullopt;  // not made yet
    auto reject = [&](const char* why) -> std::optional<Pictures> {
        engine::Log::Warning(fmt::format(
            "[Sprites] the stored pictures '{}' are not used ({}); drawing them anew", path_, why));
        return std::nullopt;
    };
    if (size > kMaxFileBytes || size < sizeof(uint64_t)) return reject("wrong size");
    // Tens of megabytes, each byte overwritten by the read: not cleared first.
    const std::unique_ptr<char[]> data(new char[size]);
    std::ifstream file(path_, std::ios::binary);
    if (!file.read(data.get(), static_cast<std::streamsize>(size))) return reject("cannot be read");

    // Cannot wrap, since files shorter than the checksum were rejected above.
    const size_t body = size - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, data.get() + body, sizeof stored);
    if (stored != Checksum(data.get(), body)) return reject("damaged");

    Reader in(data.get(), body);
    std::string magic, version;
    uint32_t format = 0, count = 0;
    // sizeof also counts the closing null, so this gives the 10 characters that Store writes.
    magic.resize(sizeof kMagic - 1);
    for (char& c : magic)
        if (!in.Get(c)) return reject("damaged");
    if (magic != kMagic || !in.Get(format) || format != kFormat)
        return reject("not a picture file of this game");
    if (!in.GetText(version, 64) || version != version_) return reject("made by another version");
    const auto& names = ProceduralArt::Names();
    if (!in.Get(count) || count != names.size()) return reject("other pictures");
    Pictures pictures(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        std::string name;
        uint8_t present = 0;
        // Names are compared by position, so a mere change in their order also rejects the file.
        if (!in.GetText(name, 256) || name != names[i] || !in.Get(present)) return reject("other pictures");
        // An absent picture has no bytes after its flag, and its slot stays nullopt.
        if (!present) continue;
        pictures[i].emplace();
        if (!ReadPicture(in, *pictures[i])) return reject("damaged");
    }
    // Leftover bytes mean that the layout was not read as it was written.
    if (!in.AtEnd()) return reject("damaged");
    return pictures;
}

bool ArtCache::Store(const Pictures& pictures) const {
    if (path_.empty()) return false;
    const auto& names = ProceduralArt::Names();
    Writer out;
    out.out.append(kMagic, sizeof kMagic - 1);
    out.Put(kFormat);
    out.PutText(version_);
    out.Put(static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        out.PutText(names[i]);
        // A list shorter than the names is accepted; the missing entries are stored as absent.
        const bool present = i < pictures.size() && pictures[i];
        out.Put(static_cast<uint8_t>(present ? 1 : 0));
        if (present) WritePicture(out, *pictures[i]);
    }
    // The argument is computed before Put appends it, so the checksum does not cover itself, just
    // as Load expects.
    out.Put(Checksum(out.out.data(), out.out.size()));

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (std::string error; !engine::ReplaceFile(path_, out.out, error)) {
        engine::Log::Warning(fmt::format("[Sprites] cannot keep the pictures in '{}': {}", folder_, error));
        return false;
    }
    // Older versions' files would never be read again.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        // The prefix and the ending take 4 characters each, so more than 8 means there is a
        // version between them. The file just written is spared, and a failed removal does not
        // change the result.
        if (name.rfind("art-", 0) == 0 && name.size() > 8 && name.substr(name.size() - 4) == ".bin" &&
            entry.path() != std::filesystem::path(path_))
            std::filesystem::remove(entry.path(), ec);
    }
    return true;
}

ArtCache::Pictures ArtCache::DrawAndStore(std::stop_token stop) const {
    Pictures pictures = DrawEvery(stop);
    // Unfinished pictures must not be stored: their empty slots would load later as names that
    // draw nothing. A failed Store is ignored, since the drawn pictures are still usable.
    if (!stop.stop_requested()) Store(pictures);
    return pictures;
}

ArtCache::Pictures ArtCache::LoadOrDraw(bool* fromCache, std::stop_token stop) const {
    if (auto stored = Load()) {
        if (fromCache) *fromCache = true;
        return std::move(*stored);
    }
    if (fromCache) *fromCache = false;
    return DrawAndStore(std::move(stop));
}

}  // namespace sdl
