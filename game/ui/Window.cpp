/*
 * Takes a window through its open and close transitions, each in two halves. Open and Close report
 * the start, set the state and raise isDoingChange; EndOpen and EndClose lower it and report the
 * end. Between them runs a fade routine, or nothing when the change is immediate. The OK and
 * Cancel buttons lead to Close through their default hooks.
 */
#include "game/ui/Window.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "framework/SystemUtility.h"

namespace Game {

using TavikLib::SystemUtility::SafeCall;

// Final in the class, so the buttons are wired for every window; a subclass does its own setup in
// OnAwake, which runs last.
void Window::Awake() {
    if (!m_winCanvasGroup) m_winCanvasGroup = GetComponent<engine::CanvasGroup>();
    engine::Ref<Window> self(this);
    if (engine::Button* ok = m_okButton.Get())
        ok->onClick.AddListener([self] {
            if (Window* w = self.Get()) w->OK();
        });
    if (engine::Button* cancel = m_cancelButton.Get())
        cancel->onClick.AddListener([self] {
            if (Window* w = self.Get()) w->Cancel();
        });
    OnAwake();
}

void Window::Open(bool _isImmediate) {
    // A call during a running transition is dropped, not queued: a Close made while the window
    // fades in has to be repeated after EndOpen.
    if (m_run->isDoingChange) return;
    OnPreOpen();
    SafeCall(OnPreOpenListener, this);
    // Set after the pre-open reports, so the hook and the listeners there still see the previous
    // state.
    m_run->state = State::Open;
    m_run->isDoingChange = true;
    if (_isImmediate) {
        gameObject().SetActive(true);
        EndOpen();
        return;
    }
    engine::Ref<Window> self(this);
    engine::Routines::Run(OpenAnimeCoroutine(self, m_winCanvasGroup, m_openTime), [self] {
        if (Window* w = self.Get()) w->EndOpen();
    });
}

engine::Routine Window::OpenAnimeCoroutine(engine::Ref<Window> window, engine::Ref<engine::CanvasGroup> group,
                                           float time) {
    // Activated before the group is checked, so a window without a group still appears, only
    // without a fade.
    if (Window* w = window.Get()) w->gameObject().SetActive(true);
    engine::CanvasGroup* g = group.Get();
    if (!g) co_return;
    g->SetAlpha(0.0f);
    // Unscaled: a window opens over a paused game too.
    engine::Tween tween = engine::FadeTo(*g, 1.0f, time);
    tween.SetUnscaled();
    engine::Until done = tween.WaitForCompletion();
    co_await done;
}

void Window::EndOpen() {
    // Lowered before the reports, so the hook or a listener can already call Close from there.
    m_run->isDoingChange = false;
    OnOpen();
    SafeCall(OnOpenListener, this);
}

void Window::Close(bool _isImmediate) {
    if (m_run->isDoingChange) return;
    OnPreClose();
    SafeCall(OnPreCloseListener, this);
    m_run->state = State::Close;
    m_run->isDoingChange = true;
    if (_isImmediate) {
        EndClose();
        return;
    }
    engine::Ref<Window> self(this);
    engine::Routines::Run(CloseAnimeCoroutine(m_winCanvasGroup, m_closeTime), [self] {
        if (Window* w = self.Get()) w->EndClose();
    });
}

// Takes no window, because deactivating the object is left to EndClose, after the fade.
engine::Routine Window::CloseAnimeCoroutine(engine::Ref<engine::CanvasGroup> group, float time) {
    engine::CanvasGroup* g = group.Get();
    if (!g) co_return;
    engine::Tween tween = engine::FadeTo(*g, 0.0f, time);
    tween.SetUnscaled();
    engine::Until done = tween.WaitForCompletion();
    co_await done;
}

void Window::EndClose() {
    m_run->isDoingChange = false;
    OnClose();
    SafeCall(OnCloseListener, this);
    // Last, so the hook and the listeners still see the window active.
    gameObject().SetActive(false);
}

void Window::OK() {
    SafeCall(OnOKListener, this);
    OnOK();
}

void Window::Cancel() {
    SafeCall(OnCancelListener, this);
    OnCancel();
}

// An override replaces this closing step, so it has to call Close or this base version itself if
// the window should close. With auto-close off, the window stays open after the listeners have
// run.
void Window::OnOK() {
    if (m_run->isAutoClose) Close(false);
}

void Window::OnCancel() {
    if (m_run->isAutoClose) Close(false);
}

}  // namespace Game
