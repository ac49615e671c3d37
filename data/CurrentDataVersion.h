#pragma once
#include <string_view>

#include "data/DataVersion.h"

namespace Quornix::Data {

// The version that the latest data-version list gives for a record type's full name; 0.0 without one.
DataVersion CurrentDataVersion(std::string_view fullName);

}  // namespace Quornix::Data
