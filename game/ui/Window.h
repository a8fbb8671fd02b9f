#pragma once
// Window: the base behaviour of the game's modal windows. It opens and closes with a linear
// fade of its UI group's alpha, keeps a three-valued state, refuses a new transition while one
// runs, wires an optional OK and Cancel button, and reports every step twice: to the subclass
// through virtual hooks and to other objects through public multicast listeners.
//
// Order: on pre-open, pre-close, open-end and close-end the hook runs before the listeners; on
// OK and Cancel the listeners run before the hook (the consent is stored before the window
// closes). The state changes when a transition begins; the scene object is active from the
// first step of an open until the end of a close. The fades run as routines of no object.
//
// While its object is active the window owns every press that lands on it (its backdrop, its
// panel and whatever on them takes hits): the press goes to the window's own controls or to
// nothing, never to the game or the UI under the window.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/TextLabel.h"
#include "framework/Callback.h"

#include <cstdint>

namespace engine {
class ComponentRegistry;
}

namespace Game {

void RegisterUiGameComponents(engine::ComponentRegistry& registry);

class Window : public engine::Behaviour, public engine::PointerTarget {
public:
    enum class State : int32_t { None = 0, Open = 1, Close = 2 };

    Window() : engine::Behaviour(FrameHooks::None) {}

    void Open(bool _isImmediate);
    void Close(bool _isImmediate);
    // What the OK / Cancel buttons do; public so other code can press them.
    void OK();
    void Cancel();
    void SetAutoClose(bool _isEnable) { m_run->isAutoClose = _isEnable; }
    void EndOpen();
    void EndClose();

    State state() const { return m_run->state; }
    bool IsDoingChange() const { return m_run->isDoingChange; }
    bool IsOpen() const { return m_run->state == State::Open; }
    bool IsClose() const { return m_run->state == State::Close; }

    engine::CanvasGroup* winCanvasGroup() const { return m_winCanvasGroup.Get(); }
    engine::Button* okButton() const { return m_okButton.Get(); }
    engine::Button* cancelButton() const { return m_cancelButton.Get(); }
    float openTime() const { return m_openTime; }
    float closeTime() const { return m_closeTime; }
    // For code that builds a window without scene data (before it wakes).
    void SetParts(engine::CanvasGroup* group, engine::Button* ok, engine::Button* cancel) {
        m_winCanvasGroup = group;
        m_okButton = ok;
        m_cancelButton = cancel;
    }
    void SetTimes(float openTime, float closeTime) {
        m_openTime = openTime;
        m_closeTime = closeTime;
    }

    TavikLib::Callback<Window*> OnPreOpenListener;
    TavikLib::Callback<Window*> OnPreCloseListener;
    TavikLib::Callback<Window*> OnOpenListener;
    TavikLib::Callback<Window*> OnCloseListener;
    TavikLib::Callback<Window*> OnOKListener;
    TavikLib::Callback<Window*> OnCancelListener;

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<Window>(); }

    // A press on the window that none of its controls takes stops at the window.
    uint8_t WantedPointerEvents() const override { return engine::kPointerDown; }

protected:
    void Awake() final;

    virtual void OnAwake() {}
    virtual void OnPreOpen() {}
    virtual void OnPreClose() {}
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnOK();
    virtual void OnCancel();

private:
    friend void RegisterUiGameComponents(engine::ComponentRegistry& registry);

    static engine::Routine OpenAnimeCoroutine(engine::Ref<Window> window, engine::Ref<engine::CanvasGroup> group,
                                              float time);
    static engine::Routine CloseAnimeCoroutine(engine::Ref<engine::CanvasGroup> group, float time);

    engine::Ref<engine::CanvasGroup> m_winCanvasGroup;
    engine::Ref<engine::Button> m_okButton;
    engine::Ref<engine::Button> m_cancelButton;
    engine::Ref<engine::TextLabel> m_contentText;
    float m_openTime = 0.25f;
    float m_closeTime = 0.25f;

    // Copies (Instantiate) keep the scene data and start closed, without listeners.
    struct Runtime {
        State state = State::None;
        bool isDoingChange = false;
        bool isAutoClose = true;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
