/*
 * Prepares the GUI and keeps one top-level state running. The constructor selects the default
 * language and fills the handler table; Init then reads the start-up file, which may switch the
 * language and sends the active language's "select" elements to their handlers, and sets the texts
 * last. Update and SetCurrentState pass frames and changes to the state, which is not deleted
 * here.
 */
#include "game/framework/GameBase.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/LocalizationManager.h"
#include "engine/core/XmlNode.h"
#include "engine/core/cConfig.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontResource.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/TextTable.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/resources/cXmlResource.h"
#include "game/framework/GameState.h"

#include <cstdlib>

namespace GameFramework {

GameBase::GameBase()
{
    cConfig* config = cConfig::Instance();
    m_engine_directory = config->GetValue("engine_directory");
    if (!m_engine_directory.empty())
        CreateDirectoryTree(m_engine_directory);
    m_user_folder = config->GetUserFolder();
    LocalizationManager::Instance()->SetDefaultLanguage();
    m_element_handlers["font"] = MakeDelegate(this, &GameBase::OnFontElement);
}

GameBase::~GameBase() = default;

void GameBase::Init()
{
    GUISystem* gui = GUISystem::Instance();
    gui->SetScreenSize(1024.0f, 768.0f);
    ReadStartupFile();
    // Asked for after the start-up file is read, since an "active_language" element there can
    // change it.
    const LanguageInfo* language = LocalizationManager::Instance()->GetActiveLanguage();
    cResourcePtr<GUITextResource> texts(language != nullptr ? language->code : std::string());
    gui->GetTextTable()->SetResource(texts);
}

void GameBase::ReadStartupFile()
{
    cResourcePtr<cXmlResource> startup("game_init\\game_init");
    if (startup.Get() == nullptr)
        return;
    LocalizationManager* localization = LocalizationManager::Instance();
    // Order in the file matters: "active_language" counts only before the matching "lang" element,
    // because the first match ends the walk.
    for (const XmlNode* element = startup->GetRoot().FirstChild(); element != nullptr;
         element = element->NextSibling()) {
        if (element->name == "active_language") {
            localization->SetLanguage(XmlGetString(element, "lang", "en"));
            continue;
        }
        if (element->name != "lang")
            continue;
        const LanguageInfo* active = localization->GetActiveLanguage();
        if (active == nullptr || XmlGetString(element, "name", "") != active->code)
            continue;
        for (const XmlNode* child = element->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->name != "select")
                continue;
            const auto handler = m_element_handlers.find(XmlGetString(child, "type", "default"));
            if (handler != m_element_handlers.end() && !handler->second.IsEmpty())
                handler->second->Invoke(*child);
        }
        return;
    }
}

void GameBase::OnFontElement(const XmlNode& element)
{
    const std::string name = XmlGetString(&element, "name", "default");
    const std::string id = XmlGetString(&element, "id", "");
    const int index = id.empty() ? m_next_font_id : std::atoi(id.c_str());
    cResourcePtr<GUIFontResource> resource(name);
    // A negative id sets no font, yet still uses up a running number.
    if (index >= 0)
        GUISystem::Instance()->GetFontTable()->SetFont(
            static_cast<unsigned>(index), cSharedPtr<GUIFont>(new GUIFont(resource)));
    // The counter also rises for a font with its own id: three elements with no id, id 7 and no id
    // get the indexes 0, 7 and 2.
    ++m_next_font_id;
}

void GameBase::Update(float dt)
{
    if (m_current_state != nullptr)
        m_current_state->Update(dt);
}

void GameBase::SetCurrentState(GameState* next)
{
    if (next == m_current_state)
        return;
    if (m_current_state != nullptr)
        m_current_state->Leave();
    // The old state leaves while it is still current, and the new one is current before it enters,
    // so Enter can itself switch to another state.
    m_current_state = next;
    if (next != nullptr)
        next->Enter();
}

} // namespace GameFramework
