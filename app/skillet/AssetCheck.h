#pragma once
// skillet --check-assets [DIR]: reads every scene, template, stage table, animation controller,
// sound and JSON file of an asset folder with every component type of the game registered, as
// the game would, but without running any of it. Each problem is one log line naming the file
// (and, for scene data, the object path and the field); one summary line ends the report.

#include <filesystem>

namespace skillet {

// The exit code: 0 when nothing is wrong, 1 when a problem was found, 2 when `root` is no folder.
int CheckAssets(const std::filesystem::path& root);

}  // namespace skillet
