#pragma once
// RecordingUrlOpener: the headless stand-in of the system's browser: it opens nothing and
// keeps every address it was handed, in order.

#include "engine/ports/UrlOpener.h"

#include <string>
#include <vector>

namespace platform {

class RecordingUrlOpener final : public engine::UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

    std::vector<std::string> opened;
};

}  // namespace platform
