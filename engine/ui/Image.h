#pragma once
// Image: a UI rectangle filled with its colour, or with a sprite (a texture by asset address)
// tinted by it. The screen fades animate the alpha of a full-screen image.

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

class Image final : public Graphic {
public:
    Image() = default;

    // Asset address of the sprite; empty draws the plain colour.
    const std::string& sprite() const { return m_sprite; }
    void SetSprite(std::string address) { m_sprite = std::move(address); }

    std::unique_ptr<Component> Clone() const override { return CloneAs<Image>(); }

private:
    friend void RegisterUiComponents(ComponentRegistry& registry);

    std::string m_sprite;
};

}  // namespace engine
