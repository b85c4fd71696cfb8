// Writes the game's sounds: small synthesised WAV files (mono, 22 050 Hz, 16-bit) for every clip of the
// sound catalogue, the rising clear sounds and a calm looping background piece. The output is the same
// on every run, so the committed files only change when this program does.
//
//   make_sounds [--out DIR] [--config FILE]
//
// --out      where the files go (default: assets/audio)
// --config   the sound catalogue (AudiosConfig.json): each slot's clip name becomes a file of the sound
//            made for that slot; without it the files are named after the slots ("btnClick.wav") and the
//            clears "clear1" … "clear5".
//
// Clips that templates name directly (the score roll, "scoreRoll") are written either way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A fixed noise source: the files must come out the same every time.
struct Noise {
    uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(int32_t(state)) / 2147483648.0f;
    }
};

void Ensure(Buffer& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.0f);
}

/// A tone with a quick attack and an exponential fade; `partials` are (ratio, level) pairs.
void Tone(Buffer& b, double start, double freq, double length, double level, double decay,
          const std::vector<std::pair<double, double>>& partials = {{1, 1}}, double attack = 0.005,
          double glideTo = 0.0) {
    const size_t first = size_t(start * kRate);
    const size_t count = size_t(length * kRate);
    Ensure(b, first + count);
    double phase[8] = {};
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double f = glideTo > 0 ? freq * std::pow(glideTo / freq, t / length) : freq;
        double env = std::exp(-t * decay) * std::min(1.0, t / attack);
        const double tail = length - t;
        if (tail < 0.02) env *= tail / 0.02;
        double v = 0;
        for (size_t p = 0; p < partials.size() && p < 8; ++p) {
            phase[p] += 2 * kPi * f * partials[p].first / kRate;
            v += std::sin(phase[p]) * partials[p].second;
        }
        b[first + i] += float(v * env * level);
    }
}

/// A bell: inharmonic partials that fade at different speeds.
void Chime(Buffer& b, double start, double freq, double length, double level) {
    Tone(b, start, freq, length, level, 5.0, {{1, 1.0}, {2.0, 0.35}, {3.01, 0.18}});
    Tone(b, start, freq * 2.76, length * 0.5, level * 0.25, 12.0);
    Tone(b, start, freq * 5.4, length * 0.25, level * 0.12, 20.0);
}

/// A plucked string (Karplus–Strong).
void Pluck(Buffer& b, double start, double freq, double length, double level, Noise& noise,
           double damping = 0.996) {
    const size_t first = size_t(start * kRate);
    const size_t count = size_t(length * kRate);
    Ensure(b, first + count);
    const size_t period = std::max<size_t>(2, size_t(kRate / freq));
    std::vector<float> line(period);
    for (auto& s : line) s = noise.Next();
    // Softened noise makes a rounder pluck with no click at its start.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 1; i < period; ++i) line[i] = 0.5f * (line[i] + line[i - 1]);
    }
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t nextAt = (at + 1) % period;
        const float out = line[at];
        line[at] = float(damping * 0.5 * (line[at] + line[nextAt]));
        at = nextAt;
        const double tail = double(count - i) / kRate;
        b[first + i] += float(out * level * std::min(1.0, tail / 0.03));
    }
}

/// Filtered noise whose brightness moves from `fromCut` to `toCut` (0…1): whooshes, shimmers, clicks.
void Hiss(Buffer& b, double start, double length, double level, double fromCut, double toCut, Noise& noise,
          double attack = 0.01) {
    const size_t first = size_t(start * kRate);
    const size_t count = size_t(length * kRate);
    Ensure(b, first + count);
    float low = 0, lower = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / double(count);
        const double cut = fromCut + (toCut - fromCut) * t;
        low += float(cut) * (noise.Next() - low);
        lower += float(cut) * (low - lower);
        const double env = std::min(1.0, (double(i) / kRate) / attack) * std::sin(kPi * t);
        b[first + i] += float((low - lower * 0.5f) * level * env);
    }
}

void Normalize(Buffer& b, double peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::abs(s));
    if (m <= 0) return;
    for (float& s : b) s = float(s / m * peak);
}

void FadeOut(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(double(i) / double(n));
}

bool WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataSize = uint32_t(b.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    for (float s : b) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return bool(out);
}

// --- the sounds ---

Buffer Click() {
    Buffer b;
    Noise n;
    Tone(b, 0, 1300, 0.06, 0.8, 60, {{1, 1}, {2, 0.2}}, 0.001, 650);
    Hiss(b, 0, 0.012, 0.3, 0.9, 0.5, n, 0.001);
    return b;
}

Buffer Arpeggio(const std::vector<int>& notes, double step, double length, double sparkle) {
    Buffer b;
    Noise n;
    for (size_t i = 0; i < notes.size(); ++i) Chime(b, double(i) * step, Note(notes[i]), length, 0.6);
    if (sparkle > 0) Hiss(b, double(notes.size() - 1) * step, 0.4, sparkle, 0.6, 0.95, n, 0.02);
    return b;
}

Buffer Pick() {
    Buffer b;
    Noise n;
    Pluck(b, 0, Note(81), 0.16, 0.7, n, 0.99);
    Tone(b, 0, Note(76), 0.12, 0.35, 25, {{1, 1}}, 0.003, Note(83));
    return b;
}

Buffer Drop() {
    Buffer b;
    Noise n;
    Tone(b, 0, 190, 0.18, 0.9, 22, {{1, 1}, {2, 0.15}}, 0.002, 90);
    Hiss(b, 0, 0.035, 0.45, 0.35, 0.1, n, 0.001);
    return b;
}

/// The rising clear sounds: each one a step up the pentatonic scale, brighter as the combo grows.
Buffer ClearSound(int index) {
    static const int roots[] = {72, 74, 76, 79, 81, 84, 86, 88};
    const int root = roots[std::clamp(index, 0, 7)];
    Buffer b;
    Noise n;
    n.state += uint32_t(index) * 7919u;
    Chime(b, 0.0, Note(root), 0.55, 0.55);
    Chime(b, 0.05, Note(root + 7), 0.5, 0.4);
    Chime(b, 0.10, Note(root + 12), 0.45, 0.3 + 0.03 * index);
    Hiss(b, 0.0, 0.22, 0.18 + 0.02 * index, 0.5, 0.95, n, 0.005);
    return b;
}

Buffer Sad(const std::vector<int>& notes, double step) {
    Buffer b;
    for (size_t i = 0; i < notes.size(); ++i) {
        Tone(b, double(i) * step, Note(notes[i]), step * 1.8, 0.55, 2.5, {{1, 1}, {3, 0.12}, {5, 0.04}},
             0.02);
    }
    FadeOut(b, 0.2);
    return b;
}

Buffer Whoosh(double length, double from, double to) {
    Buffer b;
    Noise n;
    Hiss(b, 0, length, 0.7, from, to, n, length * 0.4);
    return b;
}

Buffer Revive() {
    Buffer b = Whoosh(0.5, 0.05, 0.6);
    Buffer chord;
    for (int note : {72, 76, 79, 84}) Chime(chord, 0.0, Note(note), 0.7, 0.35);
    Ensure(b, size_t(0.35 * kRate) + chord.size());
    for (size_t i = 0; i < chord.size(); ++i) b[size_t(0.35 * kRate) + i] += chord[i];
    return b;
}

Buffer Tick() {
    Buffer b;
    Noise n;
    Tone(b, 0, 1750, 0.04, 0.8, 90, {{1, 1}, {2.4, 0.3}}, 0.0005);
    Hiss(b, 0, 0.01, 0.2, 0.9, 0.7, n, 0.0005);
    return b;
}

/// The end-of-game score count: quick ticks climbing in pitch for the 0.6 s the number rolls up, over a
/// faint rising shimmer. The screen stops it when the count ends, so it carries no closing note.
Buffer ScoreRoll() {
    Buffer b;
    Noise n;
    constexpr int kTicks = 18;
    constexpr double kStep = 0.034;
    for (int i = 0; i < kTicks; ++i) {
        const double t = double(i) / double(kTicks - 1);
        const double freq = Note(76) * std::pow(2.0, 1.6 * t);
        Tone(b, double(i) * kStep, freq, 0.045, 0.5 + 0.25 * t, 80, {{1, 1}, {2.0, 0.25}}, 0.0008);
        Hiss(b, double(i) * kStep, 0.008, 0.12, 0.9, 0.7, n, 0.0005);
    }
    Hiss(b, 0, kTicks * kStep, 0.08, 0.4, 0.9, n, 0.1);
    FadeOut(b, 0.03);
    return b;
}

Buffer Fanfare(const std::vector<int>& notes, double step, double hold) {
    Buffer b;
    Noise n;
    for (size_t i = 0; i < notes.size(); ++i) {
        const double at = double(i) * step;
        Tone(b, at, Note(notes[i]), (i + 1 == notes.size() ? hold : step * 1.5), 0.5,
             i + 1 == notes.size() ? 2.0 : 6.0, {{1, 1}, {2, 0.45}, {3, 0.25}, {4, 0.12}}, 0.01);
        Pluck(b, at, Note(notes[i] - 12), 0.3, 0.25, n);
    }
    const double end = double(notes.size() - 1) * step;
    for (int note : {notes.back() - 12, notes.back() - 8, notes.back() - 5}) {
        Tone(b, end, Note(note), hold, 0.25, 2.0, {{1, 1}, {2, 0.3}}, 0.02);
    }
    Hiss(b, end, hold * 0.8, 0.12, 0.7, 0.95, n, 0.05);
    FadeOut(b, 0.15);
    return b;
}

Buffer Twinkle(int root, int count, double level) {
    Buffer b;
    Noise n;
    for (int i = 0; i < count; ++i) Chime(b, 0.07 * i, Note(root + (i % 2 ? 7 : 12) + 2 * i), 0.35, level);
    Hiss(b, 0, 0.3, 0.1, 0.8, 0.95, n, 0.02);
    return b;
}

Buffer OpenBox() {
    Buffer b;
    Noise n;
    Tone(b, 0, 140, 0.25, 0.4, 6, {{1, 1}, {2.5, 0.3}}, 0.02, 260);
    Hiss(b, 0.05, 0.35, 0.5, 0.05, 0.5, n, 0.1);
    Buffer sparkle = Twinkle(84, 6, 0.35);
    Ensure(b, size_t(0.3 * kRate) + sparkle.size());
    for (size_t i = 0; i < sparkle.size(); ++i) b[size_t(0.3 * kRate) + i] += sparkle[i];
    return b;
}

/// About 23 seconds of a quiet four-chord loop: a soft pad, a plucked arpeggio and a round bass. The tails
/// that run past the end are folded onto the beginning, so the loop has no seam.
Buffer Music() {
    const double beat = 60.0 / 84.0;
    const int bars = 8;
    const double loop = bars * 4 * beat;
    Buffer b;
    Noise n;
    // F major: Fmaj7, Dm7, Bbmaj7, Csus4–C, Fmaj7, Am7, Bbmaj7, C.
    const std::vector<std::vector<int>> chords = {{53, 57, 60, 64}, {50, 53, 57, 60}, {46, 50, 53, 57},
                                                  {48, 53, 55, 60}, {53, 57, 60, 64}, {45, 48, 52, 55},
                                                  {46, 50, 53, 57}, {48, 52, 55, 60}};
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        const auto& chord = chords[size_t(bar)];
        for (int note : chord) {
            Tone(b, at, Note(note + 12), 4 * beat + 1.2, 0.09, 0.35, {{1, 1}, {2, 0.18}, {3, 0.05}}, 0.45);
        }
        Tone(b, at, Note(chord[0] - 12), 2 * beat, 0.26, 1.6, {{1, 1}, {2, 0.25}}, 0.01);
        Tone(b, at + 2 * beat, Note(chord[0] - 12), 2 * beat, 0.2, 1.6, {{1, 1}, {2, 0.25}}, 0.01);
        static const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int step = 0; step < 8; ++step) {
            const int note = chord[size_t(pattern[step])] + 24;
            Pluck(b, at + step * beat * 0.5, Note(note), 0.9, step % 2 ? 0.07 : 0.1, n, 0.994);
        }
    }
    const size_t length = size_t(loop * kRate);
    for (size_t i = length; i < b.size(); ++i) b[i - length] += b[i];
    b.resize(length);
    // A gentle low-pass takes the edge off the plucks.
    float low = 0;
    for (float& s : b) {
        low += 0.35f * (s - low);
        s = low;
    }
    return b;
}

using Maker = std::function<Buffer()>;

const std::map<std::string, Maker>& SlotSounds() {
    static const std::map<std::string, Maker> sounds = {
        {"BGM", Music},
        {"btnClick", Click},
        {"start",
         [] {
             return Arpeggio({72, 76, 79, 84}, 0.09, 0.6, 0.15);
         }},
        {"shapeSelect", Pick},
        {"shapeDrop", Drop},
        {"good",
         [] {
             return Arpeggio({79, 84}, 0.1, 0.5, 0.1);
         }},
        {"cool",
         [] {
             return Arpeggio({76, 79, 84}, 0.09, 0.55, 0.15);
         }},
        {"excellent",
         [] {
             return Arpeggio({72, 76, 79, 84, 88}, 0.08, 0.7, 0.25);
         }},
        {"failed",
         [] {
             return Sad({64, 60, 57}, 0.28);
         }},
        {"revive", Revive},
        {"yeah",
         [] {
             return Fanfare({72, 76, 79}, 0.1, 0.6);
         }},
        {"timing", Tick},
        {"dailyVictory",
         [] {
             return Fanfare({67, 72, 76, 79, 84}, 0.12, 1.0);
         }},
        {"dailyFailed",
         [] {
             return Sad({67, 63}, 0.35);
         }},
        {"dailyFinish",
         [] {
             return Arpeggio({79, 83, 86}, 0.08, 0.6, 0.2);
         }},
        {"dailyGetTrophy",
         [] {
             return Fanfare({60, 64, 67, 72, 76, 79}, 0.11, 1.2);
         }},
        {"dailyLightDay", [] { return Twinkle(84, 3, 0.3); }},
        {"dailyLightTrophy", [] { return Twinkle(88, 4, 0.35); }},
        {"journeyGetBadge",
         [] {
             return Fanfare({72, 79, 84}, 0.13, 0.8);
         }},
        {"journeyOpenBox", OpenBox},
        {"scoreRoll", ScoreRoll},
    };
    return sounds;
}

/// Clips that screens name in their templates rather than through the catalogue (the game-over panel's
/// "audioSource"); made on every run, after the catalogue's, unless the catalogue already made the file.
const std::map<std::string, Maker>& TemplateClips() {
    static const std::map<std::string, Maker> clips = {{"scoreRoll", ScoreRoll}};
    return clips;
}

struct Job {
    std::string file;
    Maker make;
    double peak;
};

}  // namespace

int main(int argc, char** argv) {
    std::string out = "assets/audio";
    std::string config;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--config") && i + 1 < argc)
            (arg == "--out" ? out : config) = argv[++i];
        else {
            std::fprintf(stderr, "usage: make_sounds [--out DIR] [--config AudiosConfig.json]\n");
            return 2;
        }
    }

    std::vector<Job> jobs;
    auto add = [&](const std::string& file, Maker make, bool music) {
        for (const auto& j : jobs) {
            if (j.file == file) return;
        }
        jobs.push_back({file, std::move(make), music ? 0.5 : 0.8});
    };
    if (config.empty()) {
        for (const auto& [slot, make] : SlotSounds()) add(slot, make, slot == "BGM");
        for (int i = 0; i < 5; ++i)
            add(
                "clear" + std::to_string(i + 1), [i] { return ClearSound(i); }, false);
    } else {
        std::ifstream in(config);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
        if (!j.is_object()) {
            std::fprintf(stderr, "make_sounds: '%s' is not a JSON object\n", config.c_str());
            return 1;
        }
        for (const auto& [slot, value] : j.items()) {
            if (slot == "clears" && value.is_array()) {
                for (size_t i = 0; i < value.size(); ++i) {
                    if (value[i].is_string())
                        add(
                            value[i].get<std::string>(), [i] { return ClearSound(int(i)); }, false);
                }
                continue;
            }
            auto it = SlotSounds().find(slot);
            if (!value.is_string() || value.get<std::string>().empty()) continue;
            if (it == SlotSounds().end()) {
                std::fprintf(stderr, "make_sounds: no sound made for the slot '%s'; skipped\n", slot.c_str());
                continue;
            }
            add(value.get<std::string>(), it->second, slot == "BGM");
        }
    }

    for (const auto& [file, make] : TemplateClips()) add(file, make, false);

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    size_t bytes = 0;
    for (const auto& job : jobs) {
        Buffer b = job.make();
        Normalize(b, job.peak);
        const std::string path = out + "/" + job.file + ".wav";
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "make_sounds: cannot write '%s'\n", path.c_str());
            return 1;
        }
        bytes += 44 + b.size() * 2;
        std::printf("%-22s %6.2f s\n", (job.file + ".wav").c_str(), double(b.size()) / kRate);
    }
    std::printf("%zu files, %.1f KiB in %s\n", jobs.size(), double(bytes) / 1024.0, out.c_str());
    return 0;
}
