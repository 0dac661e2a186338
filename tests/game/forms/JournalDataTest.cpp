// The sample data the journal and the story screens rely on: every dialogue speaks through one
// of the five speakers with texts in both languages, every level has its journal texts, and
// every comics page a stage names is a form with a finite "working" sequence.

#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/TextTable.h"
#include "engine/render/RenderObject.h"
#include "game/screens/ComicsForm.h"
#include "game/screens/DialogScreen.h"
#include "tests/game/forms/JournalFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

class JournalDataTest : public JournalFixture
{
};

TEST_F(JournalDataTest, DialoguesSpeakThroughTheFiveSpeakersInBothLanguages)
{
    for (const char* language : { "en", "ru" }) {
        cResourcePtr<GUITextResource> texts(language);
        GUISystem::Instance()->GetTextTable()->SetResource(texts);
        // The configuration is rebuilt after the text table has switched, so the lines checked
        // below come from an instance created under this language. The one the fixture made was
        // created under the English texts. The last instance is left for the fixture's TearDown,
        // which deletes whichever one exists.
        delete GameLogicConfig::Instance();
        const GameLogicConfig* config = GameLogicConfig::CreateInstance();
        ASSERT_FALSE(config->m_dialogues.empty());
        bool chiefSpeaks = false;
        for (const auto& [id, dialogue] : config->m_dialogues) {
            EXPECT_FALSE(dialogue.lines.empty()) << id;
            for (const auto& [speaker, text] : dialogue.lines) {
                EXPECT_NE(std::find(std::begin(DialogScreen::kSpeakers), std::end(DialogScreen::kSpeakers), speaker),
                    std::end(DialogScreen::kSpeakers))
                    << id << " " << speaker;
                EXPECT_FALSE(text.empty()) << language << " " << id;
                // Gathered over all dialogues of one language, so a single line by "chief" is
                // enough, but each language needs its own.
                chiefSpeaks = chiefSpeaks || speaker == "chief";
            }
        }
        EXPECT_TRUE(chiefSpeaks);
    }
}

TEST_F(JournalDataTest, EveryLevelHasItsJournalTextsAndEveryStageItsNewspaper)
{
    TextTable* table = GUISystem::Instance()->GetTextTable();
    for (const char* language : { "en", "ru" }) {
        cResourcePtr<GUITextResource> texts(language);
        table->SetResource(texts);
        int levels = 0;
        // The configuration stays as it is here, unlike in the dialogue test: a level holds only a
        // text id, and the table resolves it anew for each language.
        for (const StageRecord& stage : GameLogicConfig::Instance()->m_stages) {
            for (const LevelRecord& level : stage.levels) {
                ++levels;
                for (const char* part : { "_title", "_date", "_desc" })
                    EXPECT_FALSE(table->GetText(level.textId + part).empty())
                        << language << " " << level.textId << part;
            }
        }
        // The count starts again for each language and guards the loops above, which would pass
        // without checking anything if the stages or their levels were empty.
        EXPECT_EQ(levels, 55);
        // The bound is fixed here and not taken from m_stages, so a seventh stage's date would go
        // unchecked until it is raised.
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(table->GetText("newspaper_date_" + std::to_string(i)).empty()) << language << " " << i;
        EXPECT_FALSE(table->GetText("HIT_MOUSE_BUTTON_TO_CONTINUE").empty()) << language;
    }
}

TEST_F(JournalDataTest, EveryComicsPageRunsAFiniteSequence)
{
    std::vector<std::string> pages { "gui\\comics\\comics_7\\comics_7_0", "gui\\comics\\comics_7\\comics_7_1",
        "gui\\credits\\credits" };
    for (const StageRecord& stage : GameLogicConfig::Instance()->m_stages)
        pages.insert(pages.end(), stage.startComics.begin(), stage.startComics.end());
    // Three pages are listed by hand, so the stages must add seven. Repeats are not removed: a
    // page named by two stages counts twice and is run twice.
    EXPECT_EQ(pages.size(), 10u);
    for (const std::string& page : pages) {
        auto* form = new ComicsForm(page, true, nullptr, false);
        ASSERT_GT(form->GetChildren().size(), 1u) << page;
        form->Show();
        Frame();
        // Near the end of the sequence, which then ends by itself.
        for (GUIWindow* child : form->GetChildren()) {
            if (RenderObject* model = child->GetVisual().GetModel())
                model->m_animation.m_position = 70.0f;
        }
        // The wait also ends quietly after 60 frames, so the check after it is what tells a
        // finished sequence from an endless one.
        FramesWhile([form] { return !form->IsCaptionShown(); }, 60);
        EXPECT_TRUE(form->IsCaptionShown()) << page;
        form->Hide();
        Frame();
        delete form;
    }
}

} // namespace
