/*
 * Sends a scene key presses, each followed by its release, either from a given list or as a sweep
 * over the keys not listed as bound. The checking sweep calls the caller's predicate after each
 * release and stops at the first failure.
 */
#include "tests/support/key_sweep.h"

namespace {

void PressAndRelease(Test* scene, unsigned char key)
{
    scene->Keyboard(key);
    scene->KeyboardUp(key);
}

bool IsBound(int key, const std::string& bound)
{
    // The cast makes a key above 127 compare as the same byte the string holds, also where char is
    // signed.
    return bound.find(static_cast<char>(key)) != std::string::npos;
}

} // namespace

void PressKeys(Test* scene, const std::string& keys)
{
    for (char key : keys)
        PressAndRelease(scene, static_cast<unsigned char>(key));
}

void PressEveryKeyBut(Test* scene, const std::string& bound)
{
    for (int key = 1; key < 256; ++key)
        if (!IsBound(key, bound))
            PressAndRelease(scene, static_cast<unsigned char>(key));
}

testing::AssertionResult EveryKeyButLeaves(Test* scene, const std::string& bound,
                                           const std::function<testing::AssertionResult()>& unchanged)
{
    for (int key = 1; key < 256; ++key) {
        if (IsBound(key, bound))
            continue;
        PressAndRelease(scene, static_cast<unsigned char>(key));
        testing::AssertionResult result = unchanged();
        if (!result)
            return testing::AssertionFailure() << "key " << key << ": " << result.message();
    }
    return testing::AssertionSuccess();
}
