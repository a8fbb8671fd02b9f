#include "framework/ResourceManager.h"

namespace TavikLib::detail {

uint64_t NextResourceRequestId() {
    static uint64_t s_lastId = 0;  // main thread only
    return ++s_lastId;
}

}  // namespace TavikLib::detail
