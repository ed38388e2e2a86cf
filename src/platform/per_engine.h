// State the game keeps for the life of one engine: its configuration (the
// folders, the catalogue's and the ads' deployment values) and the little
// state the game's classes share (the preferences store, the language, ...).
// The program's assembly provides each piece on the engine; a piece nobody
// provided is made with its defaults on first use. A fresh engine is a fresh
// game: nothing here outlives the engine or is seen by another one. Main
// thread only, like the engine.
#pragma once

#include <memory>

#include "platform/engine.h"

namespace simit {

// The current engine's T, made with its defaults when the engine has none yet.
template <typename T>
T& perEngine(Engine& e = engine()) {
    if (T* held = e.get<T>()) return *held;
    auto made = std::make_shared<T>();
    T& result = *made;
    e.provide<T>(std::move(made));
    return result;
}

}  // namespace simit
