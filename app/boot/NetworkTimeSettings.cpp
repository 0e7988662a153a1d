#include "app/boot/NetworkTimeSettings.h"

#include <sstream>

namespace App {

std::string NetworkTimeSettings::Validate() const {
    if (host.empty()) return "\"host\" is empty";
    if (port < 1 || port > 65535) return "\"port\" must be 1 to 65535, not " + std::to_string(port);
    // A minute is far beyond any answer; a longer wait would only hold the world's end.
    if (!(receiveTimeoutSeconds > 0 && receiveTimeoutSeconds <= 60)) {
        std::ostringstream text;
        text << "\"receiveTimeoutSeconds\" must be above 0 and at most 60, not " << receiveTimeoutSeconds;
        return text.str();
    }
    return {};
}

Platform::Net::SntpSettings NetworkTimeSettings::ToSntp() const {
    Platform::Net::SntpSettings s;
    s.Host = host;
    s.Port = static_cast<uint16_t>(port);
    s.ReceiveTimeoutSeconds = receiveTimeoutSeconds;
    return s;
}

}  // namespace App
