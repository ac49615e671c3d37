#pragma once
#include <string_view>

namespace VantrelLab::Nivorn::Client {

// Where the library's log lines go. The output hands a writer one write at a time.
class TextWriter {
public:
    virtual ~TextWriter() = default;
    virtual void Write(std::string_view text) = 0;
    virtual void Flush() {}
};

}  // namespace VantrelLab::Nivorn::Client
