/*
 * Surrounds each test with a running GUI, English texts, a caption font, a new game configuration
 * and the test's own profile. The GUI is started before the tables of GUISystem are filled, and
 * the profile and configuration go before the base fixture is torn down.
 */
#include "tests/game/forms/JournalFixture.h"

#include "engine/core/StringUtils.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/TextTable.h"
#include "engine/resources/cResourceManager.h"

void JournalFixture::SetUp()
{
    FormFixture::SetUp();
    StartGui();
    cResourceManager::Instance()->AddGroup(std::string(ORV_BIN_DIR) + "/localization");
    cResourcePtr<GUITextResource> texts("en");
    GUISystem::Instance()->GetTextTable()->SetResource(texts);
    // The caption of comics and credits.
    GUISystem::Instance()->GetFontTable()->SetFont(23, MakeFont("fonts\\regular_32"));
    if (GameLogicConfig::Exists())
        delete GameLogicConfig::Instance();
    GameLogicConfig::CreateInstance();
    CurrentProfile = &m_profile;
}

void JournalFixture::TearDown()
{
    CurrentProfile = nullptr;
    if (GameLogicConfig::Exists())
        delete GameLogicConfig::Instance();
    FormFixture::TearDown();
}

void JournalFixture::UntilWorking(GameFramework::GameForm* form)
{
    FramesWhile([form] { return form->GetState() != GameFramework::GameForm::WORKING; }, 120);
}

std::string JournalFixture::TextOf(GUIWindow* window)
{
    // A null window and one that is not a static both give an empty string, just as an empty
    // static does.
    const auto* text = dynamic_cast<GUIStatic*>(window);
    return text != nullptr ? ToUtf8(text->GetText()) : std::string();
}
