// Recordings as JSON text a person can read, and their files.
//
//   {
//      "build" : "<the build identity>",
//      "format" : "Scenelab session",
//      "frameCount" : 2,
//      "frames" : [
//         {
//            "events" : [
//               [ "scene", "Pyramid" ],
//               [ "key", "a" ]
//            ],
//            "hash" : "<16 hex digits: the bodies after the frame>"
//         },
//         {
//            "hash" : "..."
//         }
//      ],
//      "random" : "<the C library's random stream as hex words>",
//      "settings" : { "enableContinuous" : 1, ..., "hz" : 60, ... },
//      "version" : 1
//   }
//
// Events: [ "scene", TITLE ], [ "restart" ], [ "key", K ], [ "keyUp", K ]
// (K a one-character string for printable ASCII, else the key's code),
// [ "mouseDown", X, Y ], [ "shiftMouseDown", X, Y ], [ "mouseUp", X, Y ],
// [ "mouseMove", X, Y ] (world coordinates), [ "bomb" ], and a setting's
// new value as [ NAME, VALUE ] ("hz", "velocityIterations", ...).
//
// Reading takes a recording as outside input: anything but a recording of
// this build, whole, naming only this program's scenes, with values the
// panel could have set, is refused with one line saying why.
#pragma once

#include "session/recording.h"
#include "session/scene_rows.h"

#include <string>

namespace session {

std::string RecordingText(const Recording& recording, const SceneRows& rows);

// On failure *problem says why in a few words ("cut short: ...").
bool ParseRecording(const std::string& text, const SceneRows& rows, Recording* recording, std::string* problem);

// On failure *problem is one line naming the file and what is wrong with it.
bool ReadRecording(const char* path, const SceneRows& rows, Recording* recording, std::string* problem);

// The file a recording goes to, made when the recording starts so that its
// name is taken, and filled when it stops. It is always a new file: an
// existing one is never written over.
class RecordingFile
{
public:
    RecordingFile() = default;
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // False, with *problem set, when the name exists or cannot be made;
    // *exists tells the first case.
    bool Claim(const std::string& path, std::string* problem, bool* exists = nullptr);
    bool Claimed() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    // Writes the text and closes the file; a file that could not be written
    // whole is removed.
    bool Fill(const std::string& text, std::string* problem);
    // Removes the claimed file, unwritten.
    void Abandon();

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace session
