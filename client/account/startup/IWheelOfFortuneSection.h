#pragma once
// What the startup requests hand the shop's wheel-of-fortune section: its configuration, then the start
// of its countdown to the next spin.

#include "messages/MenuMessages.h"

namespace Quillmere::Account {

class IWheelOfFortuneSection {
public:
    virtual ~IWheelOfFortuneSection() = default;
    virtual void SetWheelOfFortuneConfig(const Models::PlayerWheelOfFortuneConfig& wheelOfFortuneConfig) = 0;
    virtual void InitializeTimer() = 0;
};

} // namespace Quillmere::Account
