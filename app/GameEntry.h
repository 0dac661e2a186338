#pragma once

// The program's entry: brings the services up in order, runs the main loop, saves, and
// returns the process's exit code.
int GameMain(int argc, char** argv);
