#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Tavrin {

/// What the share sheet reports when it closes: shared only when the platform says the content went
/// out, and the chosen target app's name.
using ShareCallback = std::function<void(bool shared, const std::string& target)>;

/// The platform's share sheet.
class IShareSheet {
  public:
    virtual ~IShareSheet() = default;
    /// Opens the sheet with `text` and `title`; `done` runs on the main loop when it closes.
    virtual void Share(const std::string& text, const std::string& title, ShareCallback done) = 0;
};

/// The desktop has no share sheet: the text goes to the clipboard and counts as shared with the target
/// "clipboard".
class ClipboardShareSheet final : public IShareSheet {
  public:
    void Share(const std::string& text, const std::string& title, ShareCallback done) override;
};

/// Recommending the game through the share sheet.
class ShareManager {
  public:
    /// Text = shareText + shareLink.
    static void NativeShare(const std::string& shareText, const std::string& shareLink,
                            const std::string& titleText, ShareCallback callback);
    /// One of the four recommendation texts (uniformly at random), the store link and "Classic Tavrin".
    static void NativeShare(ShareCallback callback);

    static IShareSheet& Sheet();
    /// Null puts the desktop sheet back.
    static void SetSheet(std::shared_ptr<IShareSheet> sheet);

    static constexpr const char* kShareTexts[4] = {
        "Download and Play Tavrin.", "I know you love to play Tavrin. Try this one !",
        "Anyone over 29 in the Tavrin?", "Watch out this app, Tavrin is really funny."};
};

/// Plain "send" sharing without the share sheet (nothing in the game calls it).
class ShareUtil {
  public:
    static void ShareText(const std::string& text);
    /// The path is passed as a file address.
    static void ShareImage(const std::string& path);
};

}  // namespace Tavrin
