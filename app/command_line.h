// The program's command line. The windowing toolkit reads its own options
// (glutInit); the program's own are "--tour", "--record FILE", "--replay
// FILE" and the name of a world document, which are taken out before the
// toolkit sees the rest. Whatever neither takes is refused.
#pragma once

#include <string>

// Removes every "--tour"; true when there was one.
bool TakeTourOption(int* argc, char** argv);

// Removes every "--record FILE" and "--replay FILE" (the last of each
// counts). False, with the line that says why, when one has no FILE, or
// when both are given.
bool TakeSessionOptions(int* argc, char** argv, std::string* record, std::string* replay, std::string* problem);

// Removes the first argument that is not an option or an option's value;
// true, with the argument in *path, when there was one.
bool TakeDocumentArgument(int* argc, char** argv, std::string* path);

// The value of the last occurrence of a toolkit option that takes one, such
// as "-display" (null when there is none). Sets *incomplete when the option
// ends the command line without a value, which the toolkit reports itself.
const char* LastOptionValue(int argc, char** argv, const char* option, bool* incomplete);

// After the toolkit has taken its options: a line that names the first
// argument nothing took (an unknown option, or a second document), or ""
// when there is none.
std::string LeftoverArgument(int argc, char** argv);

// A line that says why the document named on the command line cannot be
// read, or "" when it opens.
std::string DocumentProblem(const std::string& path);
