// The scene registry: every scene the program offers, in list order, each a
// title and a factory.
#pragma once

#include "framework/test.h"

typedef Test* TestCreateFcn();
typedef TestCreateFcn* TestFactory;

struct TestEntry
{
    const char* name;
    TestFactory factory;
};

// The rows, closed by a row whose name and factory are null.
extern TestEntry g_testEntries[];

// The number of scenes: the rows before the closing one.
int SceneCount();

// The row whose title is exactly this one (case and spaces included), or
// null; its index, or -1.
const TestEntry* FindScene(const char* title);
int FindSceneIndex(const char* title);
