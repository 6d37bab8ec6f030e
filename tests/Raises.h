// Checks that a call raises one exact vcl exception class with one exact message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

template <class E, class F>
::testing::AssertionResult RaisesWith(F&& Call, const std::string& Expected)
{
    try {
        Call();
    } catch (const E& Error) {
        if (typeid(Error) != typeid(E))
            return ::testing::AssertionFailure() << "raised a subclass: " << typeid(Error).name();
        // Message(), not what(): a message may hold a NUL from the input.
        if (Error.Message() != Expected)
            return ::testing::AssertionFailure()
                   << "message\n  expected: \"" << Expected << "\"\n  received: \"" << Error.Message() << '"';
        return ::testing::AssertionSuccess();
    } catch (const std::exception& Other) {
        return ::testing::AssertionFailure() << "raised another exception: " << Other.what();
    }
    return ::testing::AssertionFailure() << "raised nothing, expected \"" << Expected << '"';
}
