/*
 * Joins a recommendation text with a link and hands it to the installed share sheet, or to a
 * clipboard one made on first use. The short NativeShare picks the words and the store page, then
 * goes through the long one. ShareUtil bypasses the sheet and has no callback.
 */
#include "orvane/share/ShareManager.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RunScope.h"
#include "orvane/device/DeviceBackends.h"
#include "orvane/device/SystemOpener.h"
#include "orvane/platform/MainLoop.h"
#include "orvane/share/SDKConst.h"

namespace Tavrin {

namespace {
std::shared_ptr<IShareSheet>& TheSheet() {
    static engine::RunLocal<std::shared_ptr<IShareSheet>> sheet;
    return sheet;
}
}  // namespace

void ClipboardShareSheet::Share(const std::string& text, const std::string& title, ShareCallback done) {
    DeviceBackends::Clipboard().SetText(text);
    engine::Log::Info("[ShareManager] \"" + title + "\" copied to the clipboard");
    // Posted to the main loop, as the interface promises, rather than called from inside Share.
    Orvane::Toolkits::MainLoop::Post([done = std::move(done)] {
        if (done) done(true, "clipboard");
    });
}

IShareSheet& ShareManager::Sheet() {
    auto& sheet = TheSheet();
    // This is also how a null given to SetSheet becomes the clipboard sheet.
    if (!sheet) sheet = std::make_shared<ClipboardShareSheet>();
    return *sheet;
}

void ShareManager::SetSheet(std::shared_ptr<IShareSheet> sheet) {
    TheSheet() = std::move(sheet);
}

void ShareManager::NativeShare(const std::string& shareText, const std::string& shareLink,
                               const std::string& titleText, ShareCallback callback) {
    Sheet().Share(shareText + shareLink, titleText, std::move(callback));
}

void ShareManager::NativeShare(ShareCallback callback) {
    // Valid indexes are 0 to 3; the 4 must follow the length of kShareTexts.
    const std::string text = kShareTexts[engine::Random::Range(0, 4)];
    NativeShare(text, SDKConst::GetGameUrl(), SDKConst::ShareTitle, std::move(callback));
}

void ShareUtil::ShareText(const std::string& text) {
    DeviceBackends::SendAction().SendText(text);
}

void ShareUtil::ShareImage(const std::string& path) {
    // Only the path is escaped, so the scheme's colon and slashes stay intact.
    DeviceBackends::SendAction().SendImage("file://" + SystemOpener::EscapeUri(path));
}

}  // namespace Tavrin
