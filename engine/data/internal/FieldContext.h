#pragma once
// FieldContext: where a scene-data field reader reports (FieldReport.h; its lines name the file,
// the object path and the field), and where references by path are bound once every object of
// the file exists. The scene reader implements it; field codecs (FieldCodec.h) only talk to it.

#include "engine/data/internal/FieldReport.h"

#include <functional>
#include <string>

namespace engine {

class ComponentRegistry;
class GameObject;

class FieldContext : public FieldReport {
public:
    // Gets the object a path named; returns "" when it took it, else the error text.
    using Bind = std::function<std::string(GameObject& object)>;

    // Binds `path` ("/Root/Child") once the file is built; a path that leads nowhere is an error.
    virtual void Defer(std::string path, Bind bind) = 0;
    // The template at an asset address, or null after reporting why.
    virtual GameObject* ResolveTemplate(const std::string& address) = 0;
    virtual const ComponentRegistry& registry() const = 0;
};

}  // namespace engine
