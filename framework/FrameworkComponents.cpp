#include "framework/FrameworkComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "framework/SceneManager.h"
#include "framework/SoundManager.h"

namespace TavikLib {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
    registry.Add<SceneManager>("SceneManager");
    registry.Add<SoundManager>("SoundManager")
        .Field("_BgmResourcePath", &SoundManager::m_bgmResourcePath)
        .Field("_SeResourcePath", &SoundManager::m_seResourcePath);
}

}  // namespace TavikLib
