#pragma once

#include "game/framework/GameMenuBase.h"

#include <vector>

// The paged help: page i (from 0) is the group of direct children whose "object" is
// "page_<i+1>", numbered without gaps; "arrow_left" and "arrow_right" turn the pages and
// "ok" closes the help.
class HelpWindow : public GameFramework::GameMenuBase
{
public:
    HelpWindow();
    ~HelpWindow() override;

    // Always opens on the first page.
    void Show() override;
    // An index outside the pages changes nothing.
    void ShowPage(int index);

    int GetPage() const { return m_page; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

private:
    void OnLeft(GUIWindow*) { ShowPage(m_page - 1); }
    void OnRight(GUIWindow*) { ShowPage(m_page + 1); }

    std::vector<std::vector<GUIWindow*>> m_pages;
    int m_page { 0 };
};
