#pragma once
// UrlOpener: hands an address to the system's browser. The desktop implementation runs the
// system's opener program directly (no shell); the headless stand-in records what it was
// asked to open. Callers go through Device::OpenUrl, which refuses anything that is not a
// well-formed http or https address before a backend sees it.

#include <string>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens `url` (already checked by IsWebUrl); false when it could not be handed on.
    virtual bool Open(const std::string& url) = 0;
};

// True for "http://host..." or "https://host..." (scheme case-insensitive) made of printable
// ASCII without spaces, quotes, backslashes or angle brackets, with a non-empty host.
bool IsWebUrl(const std::string& url);

}  // namespace engine
