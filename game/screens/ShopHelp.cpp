/*
 * Fills one help card according to the goods named in a property. The constructor loads the layout
 * and gathers the goods windows; each Show then hides them all and reveals the one whose name
 * matches. The same name is the key for the title, the description and the icon, so layout and
 * text table must agree on it.
 */
#include "game/screens/ShopHelp.h"

#include "engine/core/StringUtils.h"
#include "engine/core/cLog.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/TextTable.h"

ShopHelp::ShopHelp()
    : GameMenuBase("shop_help", nullptr)
{
    SetLayout("gui\\windows\\shop_help_window");
    SetChildEvent("back_to_game", "on_click", MakeDelegate(static_cast<GameForm*>(this), &GameForm::OnClose));
    // Needs the layout loaded above, since the children come from it.
    for (GUIWindow* child : GetChildren()) {
        if (child->GetProperty("goods") == "true")
            m_goods_windows.push_back(child);
    }
}

ShopHelp::~ShopHelp() = default;

void ShopHelp::Show()
{
    const std::string goods = GetProperty("goods_type");
    // Returns before the base Show, so a card with no goods named is not opened.
    if (goods.empty())
        return;
    GameMenuBase::Show();
    // Clears the picture left from the goods shown before.
    for (GUIWindow* window : m_goods_windows)
        window->SetVisible(false);
    // An unknown name only logs a warning; the card still opens and its texts are looked up.
    if (GUIWindow* picture = FindChild(goods))
        picture->SetVisible(true);
    else
        LOG_WARNING("ShopHelp: no window for the goods %s", goods.c_str());
    TextTable* texts = GUISystem::Instance()->GetTextTable();
    if (GUIWindow* title = FindChild("title_text"))
        title->SetProperty("text", ToUtf8(texts->GetSectionText("shop_help", goods + "_title")));
    if (GUIWindow* text = FindChild("text"))
        text->SetProperty("text", ToUtf8(texts->GetSectionText("shop_help", goods)));
    if (GUIWindow* icon = FindChild(goods + "_icon"))
        icon->SetVisible(true);
    Update();
}
