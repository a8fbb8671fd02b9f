#pragma once
// The lane check of a stage map for --check-assets: the runner steers within ±xLimit and the
// run camera follows it there, so a cup or a zone (heat, fire, flavour, cap machine, corn shower)
// whose centre stands beyond that is never seen nor reached. One error line per such object,
// naming the map file, the object and its x.

#include <string>

namespace engine {
class GameObject;
}

namespace skillet {

// Checks a map template (an object with a Player among its children); maps without one pass.
void CheckLanes(const engine::GameObject& map, const std::string& address);

}  // namespace skillet
