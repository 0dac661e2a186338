/*
 * Ties the framework's player storage to this game by passing its folder, signature and version to
 * the base and supplying the concrete record objects.
 */
#include "game/flow/GameProfileCreator.h"

#include "game/flow/OrvalescaTopScore.h"
#include "game/flow/Profile.h"

GameProfileCreator::GameProfileCreator(const std::string& folder)
    : ProfileCreator(folder, Signature, Version)
{}

std::unique_ptr<GameFramework::ProfileBase> GameProfileCreator::CreateProfile()
{
    return std::make_unique<Profile>();
}

std::unique_ptr<GameFramework::TopScore> GameProfileCreator::CreateTopScore()
{
    return std::make_unique<OrvalescaTopScore>();
}
