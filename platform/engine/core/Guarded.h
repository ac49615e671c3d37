#pragma once
#include <exception>
#include <string>

#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

// Runs one engine call of a component or object; an exception ends only that call and is logged with
// the object's name.
template <class F>
void Guarded(const std::string& objectName, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of '" + objectName + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + what + " of '" + objectName + "'");
    }
}

// The same for an object that has a name: the name is read only when the call fails, since the frame
// loop makes this call for every component several times a frame.
template <class Named, class F>
    requires requires(const Named& object) { object.Name(); }
void Guarded(const Named& object, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of '" + object.Name() + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + what + " of '" + object.Name() + "'");
    }
}

}  // namespace Quornix::Engine
