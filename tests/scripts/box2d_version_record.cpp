// Prints the version record of the Box2D library linked (what the window
// title shows), as major.minor.revision.
#include <box2d/box2d.h>

#include <cstdio>

int main()
{
    printf("%d.%d.%d\n", b2_version.major, b2_version.minor, b2_version.revision);
    return 0;
}
