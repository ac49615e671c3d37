// libFuzzer entry for the texts table: the bytes are CSV text merged into the localisation, then looked
// up. Corpus: tests/fixtures/fuzz/TextsCsv/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/QuietLog.h"
#include "platform/ui/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Quornix::Fuzz::QuietApplication();  // the table belongs to the current application
    using Quornix::UI::Localization;
    Localization::Clear();
    Localization::LoadCsv(std::string_view(reinterpret_cast<const char*>(data), size));
    Localization::Get("KEY");
    Localization::Get("MENU_PLAY");
    return 0;
}
