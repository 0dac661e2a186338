#pragma once

#include "game/framework/GameFadedMenu.h"

#include <string>

// One newspaper page of the story: the whole page is its layout; its exit button fades it out
// back to the journal.
class NewspaperScreen final : public GameFramework::GameFadedMenu
{
public:
    explicit NewspaperScreen(const std::string& layout);
    ~NewspaperScreen() override;
};
