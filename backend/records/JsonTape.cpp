/*
 * Turns a JSON text into a tape that points straight into simdjson's own buffers, with no copy of
 * the result. Each thread keeps its own parser and spare buffer, so no lock is needed, but the
 * next parse on that thread overwrites the tape handed out before.
 */
#include "backend/records/JsonTape.h"

#include <simdjson.h>

#include <memory>
#include <new>

namespace VantrelLab::Nivorn {

namespace {

// One parser and one padded copy of the text per thread: buffers grow to the largest body and stay.
struct ThreadParser {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> padded;
    std::size_t capacity = 0;

    const char* Pad(std::string_view text) {
        const std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
        if (needed > capacity) {
            capacity = needed + needed / 2;
            padded = std::make_unique<char[]>(capacity);
        }
        std::memcpy(padded.get(), text.data(), text.size());
        std::memset(padded.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return padded.get();
    }
};

}  // namespace

// The header repeats simdjson's padding as a plain number so that its users need not include the
// library; the build stops here if the two part.
static_assert(JsonTextPadding == simdjson::SIMDJSON_PADDING);

bool ParseJsonTape(std::string_view text, std::size_t capacity, JsonTape& tape, std::string& error) {
    thread_local ThreadParser local;
    simdjson::dom::element root;
    simdjson::error_code code = simdjson::SUCCESS;
    try {
        // Comparing sizes first keeps the unsigned subtraction from wrapping. A 100-byte text is
        // read in place when capacity is 164, and copied when it is 163.
        const bool padded = capacity >= text.size() && capacity - text.size() >= JsonTextPadding;
        // The last argument, false, tells simdjson not to make a padded copy itself, so the
        // padding must already be there.
        code = local.parser.parse(padded ? text.data() : local.Pad(text), text.size(), false).get(root);
    } catch (const std::bad_alloc&) {
        error = "no memory for the parse";  // the caller reads the text another way
        return false;
    }
    if (code != simdjson::SUCCESS) {
        error = simdjson::error_message(code);
        return false;
    }
    // Reached only on success; after a failure the caller's tape keeps whatever it held before.
    tape.words = local.parser.doc.tape.get();
    tape.strings = local.parser.doc.string_buf.get();
    return true;
}

}  // namespace VantrelLab::Nivorn
