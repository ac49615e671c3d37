#pragma once
#include <string>
#include <typeinfo>

namespace Quornix::Effects::Core::Text {

// The readable name of a type, for default texts of effects and properties.
std::string TypeName(const std::type_info& type);
// Fixed-point with `decimals` places and at least `minIntegerDigits` digits before the point ("0.00",
// "00.00").
std::string Fixed(double value, int minIntegerDigits, int decimals);

}  // namespace Quornix::Effects::Core::Text
