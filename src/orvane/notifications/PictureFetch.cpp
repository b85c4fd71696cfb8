/*
 * Downloads one picture with libcurl on a detached worker thread and leaves the outcome in a
 * shared PictureFetch. Start checks the address, sets libcurl up and launches the worker; Run
 * performs the transfer while Append collects the bytes, and the caller polls `done`. Each path
 * sets `done` last, since the caller may read the other members as soon as it sees the flag.
 */
#include "orvane/notifications/PictureFetch.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include <curl/curl.h>

namespace Orvane {

namespace {

// Done before the first worker starts, because curl_easy_init would otherwise do the global setup
// itself, possibly in several workers at once.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* fetch = static_cast<PictureFetch*>(user);
    const size_t n = size * count;
    // Returning less than was offered makes libcurl stop with CURLE_WRITE_ERROR, which Run reports
    // as a picture that is too large. Exactly 16777216 bytes still fit.
    if (fetch->bytes.size() + n > PictureFetch::kMaxBytes) return 0;
    fetch->bytes.append(data, n);
    return n;
}

void Run(const std::shared_ptr<PictureFetch>& fetch, const std::string& url, long timeoutMs) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        fetch->error = "the download could not be started";
        fetch->done = true;
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Turns an HTTP status of 400 or above into a failure; otherwise the server's error page would
    // be kept as the picture.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tavrin");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, fetch.get());
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        fetch->ok = true;
    } else {
        fetch->bytes.clear();
        fetch->error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
        if (code == CURLE_WRITE_ERROR) fetch->error = "the picture is larger than allowed";
    }
    curl_easy_cleanup(curl);
    fetch->done = true;
}

}  // namespace

bool PictureFetch::IsWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

std::shared_ptr<PictureFetch> PictureFetch::Start(const std::string& url, double timeoutSeconds) {
    auto fetch = std::make_shared<PictureFetch>();
    if (!IsWebAddress(url)) {
        fetch->error = "only http and https addresses are fetched";
        fetch->done = true;
        return fetch;
    }
    GlobalInit();
    // A time-out of 0 means no limit to libcurl, so zero or a negative value becomes 1 ms; 3.0
    // becomes 3000.
    const long timeoutMs = static_cast<long>(std::max(0.001, timeoutSeconds) * 1000.0);
    try {
        // The thread owns its share of the result, so a caller that goes away early leaves nothing
        // dangling; it finishes by itself within the time-out.
        std::thread([fetch, url, timeoutMs] { Run(fetch, url, timeoutMs); }).detach();
    } catch (const std::exception& e) {
        fetch->error = e.what();
        fetch->done = true;
    }
    return fetch;
}

}  // namespace Orvane
