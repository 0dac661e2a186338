#pragma once

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"

#include <initializer_list>

namespace GameFramework {

class GameOkBox;
class GameYesNoBox;

// The one yes/no box of the program, made on first use under "user". While it is visible
// (until its disappear phase ends) further requests are dropped and their handlers never run;
// an empty handler leaves that answer without action.
void ShowYesNoBox(
    const WString& title, const WString& text, const GUIWindow::Handler& onYes, const GUIWindow::Handler& onNo);
// The one ok box, likewise; without a handler "ok" only closes it.
void ShowOkBox(const WString& title, const WString& text, const GUIWindow::Handler& onOk);
void ShowOkBox(const WString& title, const WString& text);
// Either box exists and is visible.
bool IsMessageBoxVisible();

// The localized text of the id; the texts of the ids joined by single blanks.
WString LocalText(const std::string& id);
WString JoinLocalTexts(std::initializer_list<const char*> ids);

// The shared boxes, null until first use or after the window tree deleted them.
GameYesNoBox* GetYesNoBox();
GameOkBox* GetOkBox();
// Called by a box's destructor.
void ForgetMessageBox(const GUIWindow* box);

} // namespace GameFramework
