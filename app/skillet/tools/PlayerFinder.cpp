#include "app/skillet/tools/PlayerFinder.h"

#include "engine/core/Scenes.h"
#include "game/play/Player.h"

namespace skillet {

Game::Player* PlayerFinder::Find() {
    if (m_player && m_player->gameObject().activeInHierarchy()) return m_player.Get();
    const uint64_t made = engine::Object::MadeCount();
    // None was there and nothing was made since: still none. (A player kept while it is inactive
    // is searched past each time, as another may be active.)
    if (m_searched && !m_player && made == m_madeAtSearch) return nullptr;
    m_madeAtSearch = made;
    m_searched = true;
    if (Game::Player* found = engine::Scenes::FindActiveBehaviour<Game::Player>()) {
        m_player = found;
        return found;
    }
    return nullptr;
}

}  // namespace skillet
