/*
 * Reads and writes the screen values of the current world; without a world, writes are dropped.
 */
#include "engine/core/Screen.h"

#include "engine/core/World.h"

namespace engine {

const ScreenSize& Screen::State() {
    static const ScreenSize kNoWorld;
    const World* world = World::Current();
    return world ? world->m_screen : kNoWorld;
}

void Screen::SetSize(int width, int height) {
    World* world = World::Current();
    if (!world) return;
    world->m_screen.width = width < 1 ? 1 : width;
    world->m_screen.height = height < 1 ? 1 : height;
}

void Screen::SetSafeInsets(int top, int bottom) {
    World* world = World::Current();
    if (!world) return;
    // Only negatives are cut here; insets taller than the screen are cut when safeAreaMin and
    // safeAreaMax read them.
    world->m_screen.safeTop = top < 0 ? 0 : top;
    world->m_screen.safeBottom = bottom < 0 ? 0 : bottom;
}

}  // namespace engine
