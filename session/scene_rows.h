// The scenes a session can run, by row: the registry's scenes, which a
// recording names by their titles, and rows an application adds of its own.
#pragma once

#include "scenes/registry.h"

namespace session {

class SceneRows
{
public:
    virtual ~SceneRows() = default;
    virtual int Count() const = 0;
    virtual const char* Title(int row) const = 0;
    // A new scene of the row, owned by the caller.
    virtual Test* Create(int row) const = 0;
    // Whether a recording may name the row. A row built from outside input
    // (a world document) is never recorded: a recording runs nothing but
    // the scenes it names.
    virtual bool Recordable(int row) const = 0;

    // The recordable row of exactly this title, or -1.
    int Find(const char* title) const;
};

// The registry's rows, all recordable.
class RegistryRows : public SceneRows
{
public:
    int Count() const override { return SceneCount(); }
    const char* Title(int row) const override { return g_testEntries[row].name; }
    Test* Create(int row) const override { return g_testEntries[row].factory(); }
    bool Recordable(int) const override { return true; }
};

const SceneRows& Registry();

} // namespace session
