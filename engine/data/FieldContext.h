#pragma once
// FieldContext: where a scene-data field reader reports. Errors name the field being read, and
// references by path are bound once every object of the file exists. The scene reader
// implements it; field codecs (FieldCodec.h) only talk to it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry;
class GameObject;

class FieldContext {
public:
    // Gets the object a path named; returns "" when it took it, else the error text.
    using Bind = std::function<std::string(GameObject& object)>;

    virtual ~FieldContext() = default;
    // One error line for the field being read; the reader adds file, object path and field.
    virtual void Error(std::string message) = 0;
    // Binds `path` ("/Root/Child") once the file is built; a path that leads nowhere is an error.
    virtual void Defer(std::string path, Bind bind) = 0;
    // The template at an asset address, or null after reporting why.
    virtual GameObject* ResolveTemplate(const std::string& address) = 0;
    virtual const ComponentRegistry& registry() const = 0;
    // While pushed, array indices ("[2]") and keys of nested objects (".time") are added to the
    // field name in error lines; each push is undone by one PopIndex().
    virtual void PushIndex(size_t index) = 0;
    virtual void PushKey(std::string_view key) = 0;
    virtual void PopIndex() = 0;
};

}  // namespace engine
