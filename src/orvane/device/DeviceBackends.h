#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tavrin {

/// The haptics library's preset patterns.
enum class HapticPreset { LightImpact, MediumImpact, HeavyImpact, SoftImpact };
const char* HapticPresetName(HapticPreset preset);

class IHaptics {
  public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};

/// The platform's vibrator service.
class IVibrator {
  public:
    virtual ~IVibrator() = default;
    virtual void Vibrate(int64_t milliseconds) = 0;
};

/// The system clipboard (text only).
class IClipboard {
  public:
    virtual ~IClipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};

/// Hands an address to the system's opener (browser, mail program, store).
class IUrlOpener {
  public:
    virtual ~IUrlOpener() = default;
    /// `uri` is already checked and escaped. False when the opener could not be started.
    virtual bool Open(const std::string& uri) = 0;
};

/// The platform's "send" action (plain sharing without the share sheet).
class ISendAction {
  public:
    virtual ~ISendAction() = default;
    /// type "text/plain" with the text as its text extra.
    virtual void SendText(const std::string& text) = 0;
    /// type "image/png" with the picture's address as its stream extra.
    virtual void SendImage(const std::string& uri) = 0;
};

/// Screenshots of the window. The platform layer provides it once a window exists.
class IScreenCapture {
  public:
    virtual ~IScreenCapture() = default;
    /// After the current frame is drawn, reads the whole screen (RGB, 8 bits per channel), writes it as a
    /// PNG to `path` and calls `done(true)`; `done(false)` when there is no screen or the write failed.
    virtual void CaptureToPng(const std::string& path, std::function<void(bool ok)> done) = 0;
    /// Makes the PNG at `path` displayable and answers the sprite name to show it with; none when the
    /// file is missing or cannot be read.
    virtual std::optional<std::string> LoadPicture(const std::string& path) = 0;
};

// --- desktop back-ends ---

/// Logs "[Haptics] LightImpact" and the like.
class LogHaptics final : public IHaptics {
  public:
    void Play(HapticPreset preset) override;
};

/// Logs "[Vibration] Vibrate 200 ms".
class LogVibrator final : public IVibrator {
  public:
    void Vibrate(int64_t milliseconds) override;
};

/// Keeps the text in memory (headless; the window puts the system clipboard in its place). The text
/// itself is never logged: it may be a token.
class MemoryClipboard final : public IClipboard {
  public:
    void SetText(const std::string& text) override { text_ = text; }
    std::string GetText() const override { return text_; }

  private:
    std::string text_;
};

/// Starts `xdg-open <uri>` directly (no shell in between) and reaps it in the background.
class XdgOpenUrlOpener final : public IUrlOpener {
  public:
    bool Open(const std::string& uri) override;
};

/// Text to the clipboard, pictures logged.
class DesktopSendAction final : public ISendAction {
  public:
    void SendText(const std::string& text) override;
    void SendImage(const std::string& uri) override;
};

/// Headless: there is no screen to capture; a picture file cannot be shown either.
class NoScreenCapture final : public IScreenCapture {
  public:
    void CaptureToPng(const std::string& path, std::function<void(bool ok)> done) override;
    std::optional<std::string> LoadPicture(const std::string& path) override;
};

/// Where the device services find their platform back-ends. Each starts as its desktop back-end; the
/// app (or a test) replaces them; setting null puts the desktop one back.
class DeviceBackends {
  public:
    static IHaptics& Haptics();
    static IVibrator& Vibrator();
    static IClipboard& Clipboard();
    static IUrlOpener& UrlOpener();
    static ISendAction& SendAction();
    static IScreenCapture& ScreenCapture();

    static void SetHaptics(std::shared_ptr<IHaptics> backend);
    static void SetVibrator(std::shared_ptr<IVibrator> backend);
    static void SetClipboard(std::shared_ptr<IClipboard> backend);
    static void SetUrlOpener(std::shared_ptr<IUrlOpener> backend);
    static void SetSendAction(std::shared_ptr<ISendAction> backend);
    static void SetScreenCapture(std::shared_ptr<IScreenCapture> backend);
};

}  // namespace Tavrin
