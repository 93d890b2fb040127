#pragma once
// The text of a time span as the notification log lines show it: "[-][d.]hh:mm:ss[.fffffff]", days only
// when there are any and the seven-digit fraction only when it is not zero.

#include "engine/time/Clock.h"

#include <string>

namespace Quillmere::Services {

class TimeSpanText {
public:
    static std::string Format(Engine::Duration span);
};

} // namespace Quillmere::Services
