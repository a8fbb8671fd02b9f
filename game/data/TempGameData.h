#pragma once
// TempGameData: values handed from the boot to later scenes within one run. One instance lives
// in the game-data registry (GameDataUtility::GetTempGameData()).

#include <optional>
#include <string>

namespace Game {

class TempGameData {
public:
    // Key of the first game scene configuration; none until the boot sets it.
    std::optional<std::string> firstSceneName;
};

}  // namespace Game
