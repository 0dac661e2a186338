/*
 * Hands name and parent to FadedForm and adds no behaviour of its own.
 */
#include "game/framework/GameFadedWindow.h"

namespace GameFramework {

GameFadedWindow::GameFadedWindow(const std::string& name, GUIWindow* parent)
    : FadedForm(name, parent)
{}

GameFadedWindow::~GameFadedWindow() = default;

} // namespace GameFramework
