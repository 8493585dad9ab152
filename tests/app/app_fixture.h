// Puts the shell's globals into their start-up state around each test.
#pragma once

#include "app/app.h"
#include "app/panel.h"
#include "app/scene_rows.h"
#include "app/shell_session.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// A scene that records what the shell hands it.
class SpyScene : public Test
{
public:
    void Keyboard(unsigned char key) override { keys.push_back(key); }
    void KeyboardUp(unsigned char key) override { keysUp.push_back(key); }
    void MouseDown(const b2Vec2& p) override
    {
        ++mouseDowns;
        Test::MouseDown(p);
    }
    void MouseUp(const b2Vec2& p) override
    {
        ++mouseUps;
        Test::MouseUp(p);
    }
    void Step(Settings* s) override
    {
        ++steps;
        if (moveCamera)
            s->viewCenter += b2Vec2(1.0f, 0.0f);
        Test::Step(s);
    }

    std::string keys, keysUp;
    int mouseDowns = 0, mouseUps = 0, steps = 0;
    bool moveCamera = false;
};

// The list's rows, except that the next scene made is the one a test put in
// (a spy): later restarts and switches make the real scenes.
class InstalledSceneRows : public ListRows
{
public:
    Test* Create(int row) const override
    {
        Test* scene = pending ? pending : ListRows::Create(row);
        pending = nullptr;
        return scene;
    }
    mutable Test* pending = nullptr;
};

inline InstalledSceneRows& TestRows()
{
    static InstalledSceneRows rows;
    return rows;
}

// Makes the scene the running one: a new session starts with it, and owns
// and deletes it.
template <class Scene>
Scene* InstallScene(Scene* scene)
{
    delete shell.session;
    TestRows().pending = scene;
    StartSession(TestRows());
    return scene;
}

class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        shell.settings = Settings();
        shell.settingsHz = 60.0f;
        shell.viewZoom = 1.0f;
        shell.testIndex = 0;
        shell.rMouseDown = false;
        shell.requests = PanelRequests();
        shell.quitting = false;
        shell.exitStatus = -1;
        StartShell();
        Resize(640, 480);
    }

    void TearDown() override
    {
        delete shell.session;
        shell.session = nullptr;
        shell.test = nullptr;
    }

    // Replaces the running scene with a spy (the session owns and deletes it).
    SpyScene* InstallSpy() { return InstallScene(new SpyScene); }
};
