# Writes the build identity source (OUT) when it changed: the commit of the
# sources in SOURCE, with a digest of what differs from it in the folders
# that decide how a recording plays (the bridge, the framework, the scenes,
# the sessions), then COMPILER, CONFIG, SANITIZE and BOX2D as given.
set(folders physics framework scenes session)
set(commit "unknown sources")
execute_process(COMMAND git -C "${SOURCE}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE head RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT failed)
  set(commit "${head}")
  execute_process(COMMAND git -C "${SOURCE}" diff HEAD -- ${folders} OUTPUT_VARIABLE changes ERROR_QUIET)
  execute_process(COMMAND git -C "${SOURCE}" ls-files --others --exclude-standard -- ${folders}
                  OUTPUT_VARIABLE untracked ERROR_QUIET)
  if(NOT "${changes}${untracked}" STREQUAL "")
    string(SHA1 digest "${changes}${untracked}")
    string(SUBSTRING "${digest}" 0 12 digest)
    set(commit "${head}+${digest}")
  endif()
endif()
if(SANITIZE)
  set(CONFIG "${CONFIG}, sanitizers")
endif()
set(identity "${commit}, ${COMPILER}, ${CONFIG}, Box2D ${BOX2D}")
file(WRITE "${OUT}.new"
"// Generated at build time by session/build_identity.cmake.
#include \"session/build_identity.h\"

const char* session::BuildIdentity() { return \"${identity}\"; }
")
configure_file("${OUT}.new" "${OUT}" COPYONLY)
file(REMOVE "${OUT}.new")
