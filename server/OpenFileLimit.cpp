/*
 * Reads the process's RLIMIT_NOFILE pair and lifts the soft value to the hard one, a step that
 * needs no privilege. When the limits cannot be read all three fields stay 0.
 */
#include "server/OpenFileLimit.h"

#include <sys/resource.h>

namespace Quillmere::Server {

OpenFileLimit OpenFileLimit::Raise() {
    OpenFileLimit limit;
    rlimit current{};
    if (::getrlimit(RLIMIT_NOFILE, &current) != 0)
        return limit;
    limit.Before = current.rlim_cur;
    limit.Now = current.rlim_cur;
    limit.Hard = current.rlim_max;
    if (current.rlim_cur < current.rlim_max) {
        rlimit raised = current;
        raised.rlim_cur = current.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit.Now = raised.rlim_cur;
    }
    return limit;
}

} // namespace Quillmere::Server
