/*
 * Turns mangled symbol names into readable text for logs, through the C++ ABI demangler and the
 * execinfo backtrace calls. Both public functions go through Demangle, which hands back its input
 * when a name cannot be decoded, so the log keeps the raw name.
 */
#include "foundation/util/TypeName.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Quornix::Foundation {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}
}  // namespace

std::string TypeName(std::type_index type) {
    std::string full = Demangle(type.name());
    // Drop template arguments' namespaces only up to the outer name: "A::B<C::D>" keeps "B<C::D>".
    const std::size_t angle = full.find('<');
    const std::size_t colon = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string CallStackText() {
    constexpr int MaxFrames = 32;
    void* frames[MaxFrames];
    const int count = backtrace(frames, MaxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string text;
    // Frame 0 is this function itself, so it is skipped; without symbols the text stays empty.
    for (int i = 1; i < count && symbols; ++i) {
        std::string line = symbols.get()[i];
        // "file(mangled+0x12) [0x...]": show the demangled function where there is one.
        const auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
        // A nameless frame such as "file(+0x12)" fails the last test and keeps its raw line.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1)
            line = Demangle(line.substr(open + 1, plus - open - 1).c_str());
        text += "  at " + line + "\n";
    }
    return text;
}

}  // namespace Quornix::Foundation
