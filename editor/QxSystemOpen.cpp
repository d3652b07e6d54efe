/*
 * Hands an existing folder to the desktop's file browser and reports whether the launch got under
 * way. On Linux and BSD a short-lived child forks the real launcher and exits at once, so the
 * caller waits only briefly.
 */
#include "editor/QxSystemOpen.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/types.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace QxSystemOpen
{
bool openFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    // Everything the children need is prepared before forking.
    const juce::String path = folder.getFullPathName();
    const char* const argv[] = { "xdg-open", path.toRawUTF8(), nullptr };

    const auto child = fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        setsid();
        const auto grandchild = fork();

        if (grandchild == 0)
        {
            const auto devNull = open ("/dev/null", O_RDWR);

            if (devNull >= 0)
            {
                dup2 (devNull, STDIN_FILENO);
                dup2 (devNull, STDOUT_FILENO);
                dup2 (devNull, STDERR_FILENO);
            }

            execvp (argv[0], const_cast<char* const*> (argv));
            // _exit() skips the exit handlers and stdio buffers inherited from the host.
            _exit (127);
        }

        _exit (grandchild < 0 ? 1 : 0);
    }

    int status = 0;

    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    // True means the second fork worked; a failure of xdg-open itself, such as the 127 above,
    // isn't seen here.
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
   #else
    return folder.startAsProcess();
   #endif
}
} // namespace QxSystemOpen
