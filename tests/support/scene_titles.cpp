// Prints the registry titles, one per line, so end-to-end scripts can find a
// scene's place in the list.
#include "framework/test.h"

#include <cstdio>

int main()
{
    for (int i = 0; g_testEntries[i].factory != nullptr; ++i)
        printf("%s\n", g_testEntries[i].name);
    return 0;
}
