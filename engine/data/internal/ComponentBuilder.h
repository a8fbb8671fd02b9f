#pragma once
// ComponentBuilder<T>: describes the scene-data fields of a registered component type. Returned
// by ComponentRegistry::Add<T>(); see ComponentRegistry.h for an example.

#include "engine/data/FieldCodec.h"
#include "engine/data/internal/ComponentInfo.h"

#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class ComponentRegistry;

namespace detail {
// The fields of the registered type `base`, or null after one error line naming `derived`.
const std::vector<FieldInfo>* BaseFields(const ComponentRegistry& registry, std::type_index base,
                                         const std::string& derived);
}  // namespace detail

template <typename T>
class ComponentBuilder {
public:
    ComponentBuilder(ComponentInfo& info, ComponentRegistry& registry) : m_info(&info), m_registry(&registry) {}

    // Describes one field by its scene-data name and a member pointer (of T or of a base of T).
    template <typename C, typename V>
    ComponentBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        FieldInfo f = Describe(std::move(name), member);
        f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx);
        };
        if constexpr (FieldCodec<V>::kHasRefs) {
            f.remap = [member](Component& c, const CloneMap& map) {
                FieldCodec<V>::Remap(static_cast<T&>(c).*member, map);
            };
            AddRemap(f.remap);
        }
        m_info->PutField(std::move(f));
        return *this;
    }

    // A field whose value must pass `check`, which returns "" for a good value or why it is
    // refused: a refused value gets one error line "<name> <why>" and the member keeps what it
    // held. For values a setter would validate, since scene data writes members directly.
    template <typename C, typename V, typename Check>
    ComponentBuilder& Field(std::string name, V C::*member, Check check) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        static_assert(!FieldCodec<V>::kHasRefs, "checked fields hold plain values");
        FieldInfo f = Describe(name, member);
        f.read = [member, check, name](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            V value = static_cast<T&>(c).*member;
            FieldCodec<V>::Read(value, j, ctx);  // a value of the wrong kind is reported and left as it was
            if (std::string why = check(value); !why.empty()) {
                ctx.Error(name + " " + why);
                return;
            }
            static_cast<T&>(c).*member = value;
        };
        m_info->PutField(std::move(f));
        return *this;
    }

    // Takes over the fields of a registered base type B.
    template <typename B>
    ComponentBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() needs a base class of the registered type");
        const std::vector<FieldInfo>* base = detail::BaseFields(*m_registry, typeid(B), m_info->name);
        if (!base) return *this;
        const std::vector<FieldInfo> fields = *base;  // copy: PutField may grow the registry
        for (const FieldInfo& f : fields) {
            if (f.remap) AddRemap(f.remap);
            m_info->PutField(f);
        }
        return *this;
    }

    // The type can be named by references but not added by scene data (e.g. Transform).
    ComponentBuilder& NoCreate() {
        m_info->create = nullptr;
        return *this;
    }

private:
    template <typename C, typename V>
    static FieldInfo Describe(std::string name, V C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.valueType = typeid(V);
        f.member = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        return f;
    }
    void AddRemap(FieldRemapFn remap);

    ComponentInfo* m_info;
    ComponentRegistry* m_registry;
};

}  // namespace engine
