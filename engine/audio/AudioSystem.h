#pragma once
// AudioSystem: drives the world's audio backend (the platform's, unless one is installed with
// SetBackend; without either every play is refused and nothing is heard) and advances it once a
// frame in the Animate phase with the frame's unscaled time: sound does not
// follow the time scale. It also holds the listener's master volume and global pause, and
// re-applies both to a newly installed backend.

#include "engine/core/WorldSystem.h"
#include "engine/ports/AudioBackend.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioSystem final : public WorldSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The current world's system (made on first use); null when there is no world.
    static AudioSystem* Get();
    // The current world's system if it has been made; null otherwise.
    static AudioSystem* Find();

    SystemSlot Slot() const override { return SystemSlot::Audio; }
    void Step(World& world) override;

    AudioBackend& backend() { return *m_backend; }
    const AudioBackend& backend() const { return *m_backend; }
    // Installs `backend`, owned by the system (null: back to the platform's). The previous
    // backend's voices are stopped and every voice handed out before reads as stopped from now on
    // (see epoch).
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Grows with every SetBackend: a voice id is valid only with the epoch it was made in.
    uint32_t epoch() const { return m_epoch; }

    // Listener volume over every voice, 0..1 (clamped).
    float masterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);
    // Global pause of every voice (a per-voice pause is kept apart and survives it).
    bool paused() const { return m_paused; }
    void SetPaused(bool paused);

private:
    // The current world's platform backend, else one that refuses every play.
    static AudioBackend* PlatformBackend();
    void Install(AudioBackend* backend);

    std::unique_ptr<AudioBackend> m_owned;  // set by SetBackend
    AudioBackend* m_backend = nullptr;      // never null
    uint32_t m_epoch = 1;
    float m_masterVolume = 1.0f;
    bool m_paused = false;
};

}  // namespace engine
