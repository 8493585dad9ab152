/*
 * Looks scenes up by exact title, passing over unrecordable rows, and hands out one shared table
 * of registry rows.
 */
#include "session/scene_rows.h"

#include <cstring>

namespace session {

int SceneRows::Find(const char* title) const
{
    for (int row = 0; row < Count(); ++row)
        if (Recordable(row) && strcmp(Title(row), title) == 0)
            return row;
    return -1;
}

const SceneRows& Registry()
{
    static const RegistryRows rows;
    return rows;
}

} // namespace session
