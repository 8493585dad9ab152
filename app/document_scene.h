// A scene whose world is the one a JSON world document describes.
#pragma once

#include "framework/test.h"

#include <string>
#include <vector>

// The file is read each time the scene is made, so Restart reads it again.
// A document that cannot be read leaves an empty world; what the reader
// said shows in the view as text lines.
class DocumentScene : public Test
{
public:
    explicit DocumentScene(const std::string& path);
    void Step(Settings* settings) override;

    // The reader's lines (the first 20, then how many more), when the
    // document was not read whole.
    std::vector<std::string> m_messages;
    bool m_read = false;
};
