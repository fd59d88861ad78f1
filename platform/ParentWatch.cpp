#include "platform/ParentWatch.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

void endWithParent(int signal)
{
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, signal);
    // The parent may have gone before the request: the first process (or a reaper) is the parent.
    if (parent == 1 || ::getppid() != parent)
        ::raise(signal);
}

}  // namespace platform
