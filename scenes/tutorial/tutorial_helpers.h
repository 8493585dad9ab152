// Building blocks shared by the tutorial scenes.
#pragma once

#include "shell/test.h"

// Held-key bit sets of the tutorial scenes that steer with a/d/w/s:
// Keyboard sets a bit, KeyboardUp clears it.
enum TutorialKeyBit
{
    keyLeftBit = 1,  // 'a'
    keyRightBit = 2, // 'd'
    keyUpBit = 4,    // 'w'
    keyDownBit = 8,  // 's'
};

// The bit a/d/w/s stands for, or 0 for any other key.
inline int TutorialKeyBitFor(unsigned char key)
{
    switch (key) {
    case 'a':
        return keyLeftBit;
    case 'd':
        return keyRightBit;
    case 'w':
        return keyUpBit;
    case 's':
        return keyDownBit;
    default:
        return 0;
    }
}
