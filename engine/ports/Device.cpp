/*
 * Checks web addresses and passes them, like vibration requests, to the ports of the current
 * world's platform. OpenUrl asks IsWebUrl first and looks up the opener only for an accepted
 * address; a refusal at either step logs the address in printable form and returns false. The
 * ports are looked up anew on each call, so a change of the current world takes effect at once.
 */
#include "engine/ports/Device.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cctype>

namespace engine {
namespace {

// The url shown in a log line: printable ASCII only, at most 200 characters.
std::string Printable(const std::string& url) {
    std::string out;
    for (unsigned char c : url) {
        if (out.size() >= 200) {
            out += "...";
            break;
        }
        out += (c >= 0x20 && c < 0x7f) ? char(c) : '?';
    }
    return out;
}

// `prefix` must be in lower case, since only `text` is folded; a text shorter than the prefix does
// not match.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower((unsigned char)text[i]) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsWebUrl(const std::string& url) {
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() > 2048) return false;
    for (unsigned char c : url) {
        // The bytes are unsigned, so those of a non-ASCII UTF-8 character (0x80 and up) are
        // refused along with spaces and control characters.
        if (c <= 0x20 || c >= 0x7f) return false;
        if (c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
    }
    // The host: up to the first '/', '?' or '#'; not empty, no user part trickery.
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    if (hostEnd == hostStart) return false;
    const std::string host = url.substr(hostStart, hostEnd - hostStart);
    if (host.find('@') != std::string::npos || host.front() == '.' || host.front() == ':' || host.front() == '-')
        return false;
    return true;
}

UrlOpener* Device::urlOpener() {
    World* w = World::Current();
    return w ? w->platform().urlOpener : nullptr;
}

Vibrator* Device::vibrator() {
    World* w = World::Current();
    return w ? w->platform().vibrator : nullptr;
}

bool Device::OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Warn("[Device] not an http or https address, not opened: \"{0}\"", Printable(url));
        return false;
    }
    UrlOpener* opener = urlOpener();
    if (!opener) {
        Log::Warn("[Device] no URL opener, not opened: \"{0}\"", Printable(url));
        return false;
    }
    return opener->Open(url);
}

void Device::Vibrate(int64_t milliseconds) {
    Vibrator* v = vibrator();
    if (milliseconds <= 0 || !v) return;
    v->Vibrate(milliseconds);
}

}  // namespace engine
