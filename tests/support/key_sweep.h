// Key presses as the shell sends them (press, then release), and sweeps over
// every key a scene does not bind.
#pragma once

#include "framework/test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Presses and releases each of these keys in turn.
void PressKeys(Test* scene, const std::string& keys);

// Presses and releases every key from 1 to 255 that is not one of `bound`,
// in that order.
void PressEveryKeyBut(Test* scene, const std::string& bound);

// The same, asking `unchanged` after each key; fails at the first key after
// which it does not hold, naming that key.
testing::AssertionResult EveryKeyButLeaves(Test* scene, const std::string& bound,
                                           const std::function<testing::AssertionResult()>& unchanged);

// A reading compared with ==, printed when it differs.
template <class Reading>
testing::AssertionResult SameReading(const Reading& before, const Reading& now)
{
    if (now == before)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "reads " << testing::PrintToString(now) << " where it read "
                                       << testing::PrintToString(before);
}

// The usual sweep: `read()`, a reading of the scene, comes out after every
// unbound key as it was before the first.
template <class Read>
testing::AssertionResult EveryKeyButKeeps(Test* scene, const std::string& bound, Read read)
{
    const auto before = read();
    return EveryKeyButLeaves(scene, bound, [&]() { return SameReading(before, read()); });
}
