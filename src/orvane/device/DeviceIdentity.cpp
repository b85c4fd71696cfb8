/*
 * Derives a device id by hashing the machine's id with a fixed prefix, and keeps the result for
 * the life of the process.
 */
#include "orvane/device/DeviceIdentity.h"

#include <fstream>

#include <openssl/evp.h>

namespace Tavrin {

// Changing the prefix or the digest changes the id of every device.
std::string DeviceIdentity::FromMachineId(const std::string& machineId) {
    // The game's own salt: another app on the same machine derives another id.
    const std::string input = "tavrin-device:" + machineId;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The loop below reads 16 bytes, so a shorter digest is refused along with a failed one.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length < 16)
        return std::string(32, '0');
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < 16; ++i) {
        // Each byte gives two digits, high half first: 0xa7 gives 10 and 7, so "a7". Sixteen bytes
        // make the 32 digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0f];
    }
    return out;
}

std::string DeviceIdentity::UniqueIdentifier() {
    static const std::string id = [] {
        for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            std::ifstream in(path);
            std::string line;
            // A file that is missing or has an empty first line passes the turn to the next path.
            if (in && std::getline(in, line) && !line.empty()) return FromMachineId(line);
        }
        return std::string(32, '0');
    }();
    return id;
}

}  // namespace Tavrin
