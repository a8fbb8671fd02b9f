#pragma once
// WebUrlOpener: opens web addresses in a new tab of the page's browser (window.open with
// "noopener", so the opened page has no handle on the game's). Anything but a well-formed http
// or https address is refused with one warning, as on the desktop; a tab the browser blocks
// gives one warning line.

#include "engine/ports/UrlOpener.h"

#include <string>

namespace platform {

class WebUrlOpener final : public engine::UrlOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace platform
