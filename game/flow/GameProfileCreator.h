#pragma once

#include "game/framework/ProfileCreator.h"

#include <string>

// The game's records in the framework's player files: Profile and OrvalescaTopScore, and the
// list files' header "ZKPMF", version 116.
class GameProfileCreator final : public GameFramework::ProfileCreator
{
public:
    static constexpr const char* Signature { "ZKPMF" };
    static constexpr std::int32_t Version { 116 };

    // The per-user folder the player's files go under.
    explicit GameProfileCreator(const std::string& folder);

    std::unique_ptr<GameFramework::ProfileBase> CreateProfile() override;
    std::unique_ptr<GameFramework::TopScore> CreateTopScore() override;
};
