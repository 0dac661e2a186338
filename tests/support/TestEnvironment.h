#pragma once

#include <string>

namespace testsupport {

// A fresh folder below the test process's own temporary root; removed with the root at exit.
std::string MakeTempDir(const std::string& name);

// The per-process root that stands in for $XDG_DATA_HOME during the tests.
const std::string& TempRoot();

// Writes bytes to a file, creating its folders.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

} // namespace testsupport
