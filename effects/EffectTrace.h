#pragma once
#include <source_location>
#include <string>

namespace Quornix::Effects {

// Where an effect error was noticed, in place of a stack trace: function, file and line.
inline std::string CallSite(std::source_location at = std::source_location::current()) {
    return std::string(at.function_name()) + " (" + at.file_name() + ":" + std::to_string(at.line()) + ")";
}

}  // namespace Quornix::Effects
