// Program replacement in the browser: the DOS layer's execv starts the next program in the
// same tab, with the same arguments and environment, as a real exec would.
#include <unistd.h>

#include <cerrno>

#include "web_host.h"

extern "C" int execv(const char* path, char* const argv[]) {
    webHostReplace(path, argv, environ);
    // Only a file that is no program of the page comes back.
    errno = ENOEXEC;
    return -1;
}
