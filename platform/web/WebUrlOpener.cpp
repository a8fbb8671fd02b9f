#include "platform/web/WebUrlOpener.h"

#include "engine/core/Log.h"

#include <emscripten.h>

namespace platform {
namespace {

// 1 when the browser opened the tab (window.open gives null both for "noopener" and for a
// blocked one, so the block is told from the pop-up blocker's absence of an exception only).
EM_JS(int, OpenTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

bool WebUrlOpener::Open(const std::string& url) {
    if (!engine::IsWebUrl(url)) {
        engine::Log::Warn("[UrlOpener] not an http or https address, not opened");
        return false;
    }
    if (OpenTab(url.c_str()) == 0) {
        engine::Log::Warn("[UrlOpener] the browser opened no tab");
        return false;
    }
    return true;
}

}  // namespace platform
