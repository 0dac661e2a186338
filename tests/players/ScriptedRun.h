#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Runs the real program (GameMain, as main.cpp runs it) with a script: a timer only wakes it,
// and `step` runs on the main thread inside the program's own event pump, about every 20 ms.
// Once the program has ended and its singletons are gone, `report` gives the lines written into
// the file ORV_PLAYER_REPORT names. Returns the program's exit code.
int RunScriptedProgram(int argc, char** argv, void (*step)(), std::vector<std::string> (*report)());

} // namespace testsupport
