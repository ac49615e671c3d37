/*
 * Turns type identities and numbers into display text for effects and properties.
 */
#include "effects/core/Text.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Quornix::Effects::Core::Text {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter; if it fails, the
    // raw name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string Fixed(double value, int minIntegerDigits, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const bool negative = std::signbit(value) && value != 0;
    // The width counts the point too: Fixed(3.14159, 2, 2) gives 2 + 3 = 5 and "03.14". The sign
    // is put in front afterwards, so -3.14159 becomes "-03.14" with both integer digits kept.
    const int width = minIntegerDigits + (decimals > 0 ? decimals + 1 : 0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0*.*f", width, decimals, std::fabs(value));
    std::string out(negative ? "-" : "");
    out += buffer;
    return out;
}

}  // namespace Quornix::Effects::Core::Text
