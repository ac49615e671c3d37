// libFuzzer entry for the backend's replies: the first byte picks a record type, the rest is the reply
// body read as that type (and as a payload, a list and a wrapped value), then written back and masked
// for the log as the client does. Corpus: tests/fixtures/fuzz/BackendReply/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/client/LogMask.h"
#include "backend/client/ReplyRecords.h"
#include "backend/records/RecordRegistry.h"
#include "backend/records/Records.h"

namespace N = VantrelLab::Nivorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto types = N::AllRecordTypes();
    const N::RecordType& type = types[data[0] % types.size()];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);

    const N::Json json = N::Json::parse(body, nullptr, false);
    if (!json.is_discarded()) {
        auto read = type.read(json);
        if (read.value) type.write(*read.value);
    }
    N::ReadPayload(N::Text(type.fullName), N::Text(std::string(body)));
    N::ReadJson<N::RecordList<N::Profile>>(body);
    N::ReadJson<N::Client::StructResponseData<N::Guid>>(body);
    N::ReadJson<N::Client::EmptyResponseData>(body);

    N::Client::LogMask::Json(body);
    N::Client::LogMask::Body(type.fullName, body);
    N::Client::LogMask::Body("AuthorizationPlayer/SignIn", body);
    return 0;
}
