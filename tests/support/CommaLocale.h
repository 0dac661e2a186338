#pragma once

namespace testsupport {

// Switches the process to a locale whose decimal mark is a comma: an installed one, or the one
// the build compiled with localedef when the system has none. False when neither works.
bool SelectCommaLocale();

} // namespace testsupport
