#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/records/Json.h"

namespace Quornix::Testing {

// Reads a body that must fit T.
template <class T>
std::shared_ptr<T> ReadRecord(const std::string& body) {
    auto result = VantrelLab::Nivorn::ReadJson<std::shared_ptr<T>>(body);
    EXPECT_TRUE(result.Ok()) << body << "\n" << (result.error ? result.error->ToString() : "");
    return result.value ? *result.value : nullptr;
}

// Reads a body that must fail as T; gives the error's text.
template <class T>
std::string ReadError(const std::string& body) {
    auto result = VantrelLab::Nivorn::ReadJson<std::shared_ptr<T>>(body);
    EXPECT_FALSE(result.Ok()) << body;
    EXPECT_FALSE(result.HasValue()) << body;
    return result.error ? result.error->ToString() : "";
}

}  // namespace Quornix::Testing
