// The shared yes/no and ok boxes with the build's layouts and fonts, answered by clicks.

#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUIWindowManager.h"
#include "game/framework/GameOkBox.h"
#include "game/framework/GameYesNoBox.h"
#include "game/framework/MessageBoxes.h"
#include "tests/game/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameFramework;

namespace {

constexpr float kYesX = 402.0f;
constexpr float kNoX = 622.0f;
constexpr float kOkX = 512.0f;
constexpr float kButtonY = 290.0f;

std::vector<std::string> s_answers;

struct Answer {
    const char* name;
    void Record(GUIWindow* window) { s_answers.push_back(std::string(name) + ":" + window->GetName()); }
};

GUIWindow::Handler Recorder(Answer& answer)
{
    return MakeDelegate(&answer, &Answer::Record);
}

class MessageBoxTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        s_answers.clear();
        StartGui();
    }

    // Shows and lets the box reach its working phase, drawn.
    void Settle() { Frames(3); }
};

TEST_F(MessageBoxTest, ASecondRequestWhileShownIsDroppedWithItsHandlers)
{
    Answer first { "first" };
    Answer second { "second" };
    ShowYesNoBox(u"Title", u"Text", Recorder(first), Recorder(first));
    ShowYesNoBox(u"Other", u"Other text", Recorder(second), Recorder(second));
    GameYesNoBox* box = GetYesNoBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParent(), User());
    EXPECT_EQ(box->FindChild("title_text_0")->GetProperty("text"), "Title");
    Settle();
    EXPECT_TRUE(IsMessageBoxVisible());
    EXPECT_GT(LitWithin(232, 456, 792, 504), 100) << "the title is drawn";

    Click(kYesX, kButtonY);
    EXPECT_EQ(s_answers, (std::vector<std::string> { "first:yes" }));
    // Still visible while it disappears, so a request now is dropped too.
    EXPECT_TRUE(IsMessageBoxVisible());
    ShowYesNoBox(u"Late", u"Late", Recorder(second), Recorder(second));
    Frames(2);
    EXPECT_FALSE(IsMessageBoxVisible());
    EXPECT_EQ(LitWithin(232, 456, 792, 504), 0);

    // Shown again once gone, with empty handlers: "no" still closes it.
    ShowYesNoBox(u"Again", u"Again", GUIWindow::Handler(), GUIWindow::Handler());
    EXPECT_EQ(GetYesNoBox(), box) << "one box for the whole run";
    Settle();
    Click(kNoX, kButtonY);
    Frames(2);
    EXPECT_FALSE(IsMessageBoxVisible());
    EXPECT_EQ(s_answers.size(), 1u);
}

// Both kinds at once: the one shown last takes the input; each hands the capture back to the
// window that held it when it was shown.
TEST_F(MessageBoxTest, BothBoxesAtOnceHandTheCaptureBackInOrder)
{
    Answer question { "question" };
    Answer notice { "notice" };
    auto* screen = new GUIWindow("screen", User());
    User()->SetCapture(screen);
    ShowYesNoBox(u"Question", u"", Recorder(question), Recorder(question));
    Settle();
    ShowOkBox(u"Notice", u"", Recorder(notice));
    Settle();
    EXPECT_EQ(User()->GetCapturedChild(), GetOkBox());

    // "yes" lies under the ok box's panel and the ok box holds the input: nothing answers.
    Click(kYesX, kButtonY);
    EXPECT_TRUE(s_answers.empty());
    Click(kOkX, kButtonY);
    EXPECT_EQ(s_answers, (std::vector<std::string> { "notice:message_box" }));
    EXPECT_EQ(User()->GetCapturedChild(), GetYesNoBox());
    Frames(2);
    Click(kNoX, kButtonY);
    EXPECT_EQ(s_answers.back(), "question:no");
    EXPECT_EQ(User()->GetCapturedChild(), screen);
}

TEST_F(MessageBoxTest, AnOkHandlerIsNotKeptForTheNextBox)
{
    Answer notice { "notice" };
    ShowOkBox(u"One", u"", Recorder(notice));
    Settle();
    Click(kOkX, kButtonY);
    Frames(2);
    ShowOkBox(u"Two", u"");
    Settle();
    Click(kOkX, kButtonY);
    Frames(2);
    EXPECT_EQ(s_answers, (std::vector<std::string> { "notice:message_box" }));
    EXPECT_FALSE(IsMessageBoxVisible());
}

TEST_F(MessageBoxTest, AShortTextAfterALongOneLeavesNoContinuationLine)
{
    const WString longText = u"the stones of the valley keep the old words and give them back to whoever reads them "
                             u"aloud on the long evenings of the year";
    ShowOkBox(u"Long", longText);
    Settle();
    auto* second = dynamic_cast<GUIStatic*>(GetOkBox()->FindChild("main_text_1"));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->GetText().empty()) << "the long text runs on";
    Click(kOkX, kButtonY);
    Frames(2);
    ShowOkBox(u"Short", u"short");
    Settle();
    EXPECT_TRUE(second->GetText().empty());
    EXPECT_TRUE(dynamic_cast<GUIStatic*>(GetOkBox()->FindChild("main_text_2"))->GetText().empty());
    EXPECT_EQ(GetOkBox()->FindChild("main_text_0")->GetProperty("text"), "short");
}

// A layout without the texts: logged once, and the box still shows and answers.
TEST_F(MessageBoxTest, MissingTextsAreLoggedOnceAndTheBoxStillWorks)
{
    ShowOkBox(u"Title", u"Text");
    Settle();
    Click(kOkX, kButtonY);
    Frames(2);
    delete GetOkBox()->FindChild("title_text_0");
    const std::string log = CaptureLog([&] {
        for (int i = 0; i < 2; ++i) {
            ShowOkBox(u"Again", u"Text");
            Settle();
            Click(kOkX, kButtonY);
            Frames(2);
        }
    });
    EXPECT_EQ(CountOf(log, "has no window title_text_0"), 1u) << log;
    EXPECT_FALSE(IsMessageBoxVisible());
}

// The window tree deletes the boxes at exit; the shared pointers go with them.
TEST_F(MessageBoxTest, DeletingABoxForgetsIt)
{
    ShowOkBox(u"Title", u"Text");
    ShowYesNoBox(u"Title", u"Text", GUIWindow::Handler(), GUIWindow::Handler());
    delete GetOkBox();
    delete GetYesNoBox();
    EXPECT_EQ(GetOkBox(), nullptr);
    EXPECT_EQ(GetYesNoBox(), nullptr);
    EXPECT_FALSE(IsMessageBoxVisible());
}

} // namespace
