/*
 * Supplies default log text from the object's dynamic type, through typeid.
 */
#include "effects/core/IProperty.h"

#include "effects/core/Text.h"

namespace Quornix::Effects::Core {

std::string IProperty::ToString() const {
    return Text::TypeName(typeid(*this));
}

}  // namespace Quornix::Effects::Core
