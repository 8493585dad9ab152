// The scene registry: every scene the program offers, in list order. Rows
// keep their relative order, so new scenes slot in between existing ones.
#include "shell/test.h"

#include "scenes/catalogue/pyramid.h"

TestEntry g_testEntries[] = {
    {"Pyramid", Pyramid::Create},
    {nullptr, nullptr},
};
