/*
 * Maps a resource flow to fixed text; a value that matches no case also reads as "Undefined".
 */
#include "platform/analytics/AnalyticsService.h"

namespace Quillmere::Platform {

const char* ResourceFlowTypeName(ResourceFlowType flow) {
    switch (flow) {
    case ResourceFlowType::Undefined: return "Undefined";
    case ResourceFlowType::Source: return "Source";
    case ResourceFlowType::Sink: return "Sink";
    }
    return "Undefined";
}

} // namespace Quillmere::Platform
