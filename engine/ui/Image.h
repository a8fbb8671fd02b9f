#pragma once
// Image: a UI rectangle filled with its colour, or with a sprite (a texture by asset address)
// tinted by it, optionally with rounded corners. The screen fades animate the alpha of a
// full-screen image.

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
    // Corner radius in reference pixels (0: square corners).
    float cornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(float radius) { m_cornerRadius = radius < 0.0f ? 0.0f : radius; }

    std::unique_ptr<Component> Clone() const override { return CloneAs<Image>(); }

private:
    friend void RegisterUiComponents(ComponentRegistry& registry);

    std::string m_sprite;
    float m_cornerRadius = 0.0f;
};

}  // namespace engine
