// A Result asked for a value it does not hold stops the program with the
// error's words, in every build type, instead of reading an empty optional;
// a Result<void> success asked for its error gives an empty one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace {

using simit::Error;
using simit::ErrorCode;
using simit::Result;

Result<std::vector<int>> failed() { return Error{ErrorCode::Missing, "the save file is not there"}; }

TEST(ResultDeathTest, AskingAnErrorForItsValueStopsWithTheErrorsText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::pair<const char*, std::function<void()>>> accessors = {
        {"value()", [] { Result<std::vector<int>> r = failed(); (void)r.value().size(); }},
        {"const value()", [] { const Result<std::vector<int>> r = failed(); (void)r.value().size(); }},
        {"moved value()", [] { (void)failed().value().size(); }},
        {"operator*", [] { Result<std::vector<int>> r = failed(); (void)(*r).size(); }},
        {"operator->", [] { Result<std::vector<int>> r = failed(); (void)r->size(); }},
    };
    for (const auto& [name, use] : accessors) {
        SCOPED_TRACE(name);
        EXPECT_DEATH(use(), "value of a Result that holds an error was asked for: the save file is not there");
    }
    EXPECT_DEATH((void)Result<int>(Error{ErrorCode::Malformed, ""}).value(), "an error with no message");
}

TEST(Result, ASuccessWithNothingToReturnHasAnEmptyError) {
    const Result<void> done;
    EXPECT_EQ(done.message(), "") << "read from nothing before";
    const Result<void> refused = Error{ErrorCode::CannotWrite, "read-only"};
    EXPECT_EQ(refused.message(), "read-only");
}

}  // namespace
