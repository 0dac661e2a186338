#pragma once

#include "platform/DDrawResults.h"

#include <string>

// Readable descriptions of display-layer failures and the one report every checked device
// call goes through.

// The description of a failure code: a fixed text for the display codes, otherwise
// "Unknown error (Code: <signed decimal>)".
std::string GetD3DErrorDescription(platform::HRESULT code);

// Writes one error entry "Direct3D Subsystem (<call>): <description>" at the caller's file
// and line for a negative code; success codes (0 and above) write nothing. Never throws.
void ReportD3DError(platform::HRESULT code, const char* call, const char* file, int line);

// Reports a failure of `result` with the quoted call text at this line.
#define D3D_REPORT(result, callText) ReportD3DError((result), (callText), __FILE__, __LINE__)
