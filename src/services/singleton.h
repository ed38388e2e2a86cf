// Single instances: the base of every screen-level service (GameController,
// GameProgress, AudioController, ...). Instance() returns the live instance
// in the scene, or makes one on a new object named "<type name> (Singleton)"
// that survives scene loads. Main thread in practice; the find-or-create step
// still holds a per-type re-entrant lock, so an access from inside the
// creation hook of the instance being made finds that same instance.
//
// There is no shutting-down flag and no refusal: every caller is written to
// use the result without testing it for absence, so answering "none" after a
// destroy would only turn a recoverable moment into a crash. After the cached
// instance is destroyed, the next access looks again and, failing that, makes
// a new one. The instance found is the current engine's: one cached for
// another engine's scene is looked for again.
#pragma once

#include <mutex>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "services/type_name.h"

template <typename T>
class Singleton : public simit::Component {
public:
    static T& Instance() {
        std::lock_guard lock(m_Lock);
        simit::Scene& scene = simit::scene();
        if (m_Instance && &m_Instance->gameObject().scene() != &scene) m_Instance = nullptr;
        if (!m_Instance) {
            m_Instance = scene.template findComponent<T>();
            // An instance placed in the scene whose creation hook has not run yet
            // (the start scene still being assembled) is made ready first.
            if (T* found = m_Instance.get()) scene.ensureCreated(*found);
        }
        if (!m_Instance) {
            simit::GameObject& holder = scene.createObject(simit::typeName<T>() + " (Singleton)");
            holder.markSurviveSceneLoad();
            T& made = holder.addComponent<T>();
            if (!m_Instance) m_Instance = &made;  // an inner access may already have stored it
            // Made on request, its creation hook runs now (also while the start scene is assembled).
            scene.ensureCreated(made);
        }
        return *m_Instance;
    }

private:
    static inline std::recursive_mutex m_Lock;
    static inline simit::Ref<T> m_Instance;
};
