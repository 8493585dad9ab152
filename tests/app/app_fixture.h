// Puts the shell's globals into their start-up state around each test.
#pragma once

#include "app/app.h"
#include "app/panel.h"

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
        delete shell.test;
        shell.test = nullptr;
    }

    // Replaces the running scene with a spy (the shell owns and deletes it).
    SpyScene* InstallSpy()
    {
        delete shell.test;
        SpyScene* spy = new SpyScene;
        shell.test = spy;
        return spy;
    }
};
