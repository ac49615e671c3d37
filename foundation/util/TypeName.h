#pragma once
#include <string>
#include <typeindex>

namespace Quornix::Foundation {

// The class name of a type without its namespaces ("ConfirmWindow"), for log lines.
std::string TypeName(std::type_index type);
// The current call stack as text, one frame a line, for error logs.
std::string CallStackText();

}  // namespace Quornix::Foundation
