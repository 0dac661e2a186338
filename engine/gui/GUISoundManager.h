#pragma once

#include "engine/core/Singletone.h"

#include <string>

// The sound names the controls give their buttons, by GUI sound id.
enum GUISoundId : int {
    GUI_SOUND_BUTTON_SELECT,
    GUI_SOUND_BUTTON_CLICK,
    GUI_SOUND_CHECK_BOX_SELECT,
    GUI_SOUND_CHECK_BOX_CLICK,
    GUI_SOUND_RADIO_BUTTON_SELECT,
    GUI_SOUND_RADIO_BUTTON_CLICK,
    GUI_SOUND_SLIDER_TODDLER_SELECT,
    GUI_SOUND_SLIDER_TODDLER_CLICK,
    GUI_SOUND_SCROLL_TODDLER_SELECT,
    GUI_SOUND_SCROLL_TODDLER_CLICK,
    GUI_SOUND_SCROLL_NAVIGATION_SELECT,
    GUI_SOUND_SCROLL_NAVIGATION_CLICK,
    GUI_SOUND_EDIT_BOX_PRINT,
};

// The name of a GUI sound id, looked up like any sound resource name; an id outside the table
// gives the first name.
std::string GUISoundName(int id);

// Where menu items send their hover and press sounds. No sounds are assigned to its ids, so
// playing one is silent.
class GUISoundManager final : public Singletone<GUISoundManager>
{
public:
    void Play(int id);
};
