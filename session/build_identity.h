// What identifies this build to a recording: the same program built the
// same way steps every scene bit for bit the same; another build may not.
#pragma once

namespace session {

// The source commit (with a digest of uncommitted changes to the bridge,
// the framework, the scenes and the sessions), the compiler, the build type
// and the physics library's version, in one line.
const char* BuildIdentity();

} // namespace session
