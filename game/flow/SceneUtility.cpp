#include "game/flow/SceneUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "game/data/SerializeGameDef.h"

namespace Game {
namespace {

engine::GameObject* FindActiveByName(engine::GameObject& node, const std::string& name) {
    // An inactive or dying node hides its whole subtree from the search, so a view that is being
    // torn down is not picked.
    if (!node.activeInHierarchy() || node.IsDestroyRequested()) return nullptr;
    if (node.name() == name) return &node;
    for (const auto& child : node.children())
        if (engine::GameObject* found = FindActiveByName(*child, name)) return found;
    return nullptr;
}

// The fade image of a world, kept while it lives.
struct FadeImageCache final : engine::WorldService {
    engine::Ref<engine::Image> image;
};

}  // namespace

engine::Image* SceneUtility::GetFadeImage() {
    FadeImageCache* cache = engine::World::CurrentService<FadeImageCache>();
    if (!cache) return nullptr;
    if (cache->image) return cache->image.Get();
    for (engine::Scene scene : engine::Scenes::All()) {
        for (engine::GameObject* root : scene.RootObjects()) {
            engine::GameObject* view = FindActiveByName(*root, "FadeView");
            if (!view) continue;
            engine::GameObject* child = nullptr;
            for (const auto& c : view->children()) {
                if (c->name() == "FadeImage" && !c->IsDestroyRequested()) {
                    child = c.get();
                    break;
                }
            }
            cache->image = child ? child->GetComponent<engine::Image>() : nullptr;
            return cache->image.Get();
        }
    }
    return nullptr;
}

engine::Routine SceneUtility::FadeInEffectorCoroutine(float time) {
    return FadeCoroutine(time, 0.0f);
}

engine::Routine SceneUtility::FadeOutEffectorCoroutine(float time) {
    return FadeCoroutine(time, 1.0f);
}

engine::Routine SceneUtility::FadeCoroutine(float time, float targetAlpha) {
    if (time < 0.0f) time = SerializeGameDef::ScreenFadeTime();
    engine::Image* image = GetFadeImage();
    if (!image) co_return;
    // The fade stops pointers while it runs and while the screen stays covered; once clear
    // it lets them through to the UI below.
    image->SetRaycastTarget(true);
    // The image can be destroyed while the routine is suspended, so after the wait it is reached
    // through this reference and not the raw pointer.
    engine::Ref<engine::Image> ref(image);
    engine::Tween tween = engine::FadeTo(*image, targetAlpha, time);
    // Goes on once the tween stops running: completed, or stopped with a destroyed image.
    engine::Until done = tween.WaitForCompletion();
    co_await done;
    if (engine::Image* still = ref.Get()) still->SetRaycastTarget(still->alpha() > 0.0f);
}

}  // namespace Game
