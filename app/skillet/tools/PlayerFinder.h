#pragma once
// PlayerFinder: the player of the stage under way, for the testers' tools that read it every
// frame (the bot, the state dump's watcher) without walking every scene object each time. The
// player found is kept while it lives and stays active; the scenes are searched again only when
// objects were made since the last search, since a new player comes with its new map.

#include "engine/core/Ref.h"

#include <cstdint>

namespace Game {
class Player;
}

namespace skillet {

class PlayerFinder {
public:
    // The first player on an active object of a loaded scene (as Scenes::FindActiveBehaviour
    // gives it), or null.
    Game::Player* Find();

private:
    engine::Ref<Game::Player> m_player;  // the last one found, kept while it lives
    uint64_t m_madeAtSearch = 0;         // engine::Object::MadeCount() at the last search
    bool m_searched = false;
};

}  // namespace skillet
