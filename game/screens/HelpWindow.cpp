/*
 * Collects the pages of the help layout once at construction and then shows one at a time, with
 * Show and both arrows going through ShowPage.
 */
#include "game/screens/HelpWindow.h"

#include <string>

HelpWindow::HelpWindow()
    : GameMenuBase("help", nullptr)
{
    SetLayout("gui\\windows\\help_window");
    // The first number without windows ends the search: with page_1, page_2 and page_4 there are
    // two pages.
    for (int n = 1;; ++n) {
        std::vector<GUIWindow*> page;
        CollectChildrenByObject(page, "page_" + std::to_string(n));
        if (page.empty())
            break;
        m_pages.push_back(std::move(page));
    }
    SetChildEvent("ok", "on_click", MakeDelegate(static_cast<GameForm*>(this), &GameForm::OnClose));
    SetChildEvent("arrow_left", "on_click", MakeDelegate(this, &HelpWindow::OnLeft));
    SetChildEvent("arrow_right", "on_click", MakeDelegate(this, &HelpWindow::OnRight));
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::Show()
{
    GameMenuBase::Show();
    ShowPage(0);
}

void HelpWindow::ShowPage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        for (GUIWindow* window : m_pages[static_cast<std::size_t>(i)])
            window->SetVisible(i == index);
    }
    m_page = index;
    // Each arrow is disabled at its end of the pages; with a single page both are.
    if (GUIWindow* left = RequireChild("arrow_left"))
        left->SetEnable(index != 0);
    if (GUIWindow* right = RequireChild("arrow_right"))
        right->SetEnable(index + 1 != GetPageCount());
}
