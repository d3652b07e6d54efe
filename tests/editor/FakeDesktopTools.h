#pragma once

#include <juce_events/juce_events.h>

#include "../core/MessageLoop.h"

#include <cstdlib>
#include <sys/stat.h>

// Stand-ins for the desktop programs the plug-in starts on Linux: zenity (the
// file chooser) and xdg-open (folders and web links). They live in a folder put
// first on PATH; zenity answers with whatever the test scripted and both record
// how they were called.
namespace kalmora_test
{
class FakeDesktopTools
{
public:
    // Installs the programs once per process. Call before the framework first
    // looks for a native file chooser (it remembers what it found).
    static FakeDesktopTools& install()
    {
        static FakeDesktopTools tools;
        return tools;
    }

    // The next zenity call prints this path; an empty path makes it cancel.
    void setNextChoice (const juce::String& path) const
    {
        if (path.isEmpty())
            answerFile().deleteFile();
        else
            answerFile().replaceWithText (path);
    }

    void clear() const
    {
        logDir.getChildFile ("zenity.log").deleteFile();
        logDir.getChildFile ("opened.log").deleteFile();
        answerFile().deleteFile();
    }

    // One line per zenity call: "cwd=<its working folder>", then its arguments,
    // each followed by " | ".
    juce::StringArray zenityCalls() const { return lines ("zenity.log"); }

    // One line per xdg-open call: "<number of arguments>:<first argument>".
    juce::StringArray opened() const { return lines ("opened.log"); }

    // Pumps the message loop until xdg-open has been called `count` times.
    bool waitForOpened (int count, int timeoutMs = 5000) const
    {
        for (int waited = 0; waited < timeoutMs; waited += 20)
        {
            if (opened().size() >= count)
                return true;

            runMessageLoopFor (20);
        }

        return opened().size() >= count;
    }

    juce::File bin, logDir;

private:
    FakeDesktopTools()
    {
        char pattern[] = "/tmp/kalmora-fake-tools-XXXXXX";
        const juce::File root (juce::String (mkdtemp (pattern)));
        bin = root.getChildFile ("bin");
        logDir = root.getChildFile ("log");
        bin.createDirectory();
        logDir.createDirectory();

        const auto log = logDir.getFullPathName().quoted ('\'');
        write ("zenity",
               "#!/bin/sh\n"
               "out=\"cwd=$PWD | \"; for a in \"$@\"; do out=\"$out$a | \"; done\n"
               "printf '%s\\n' \"$out\" >> " + log + "/zenity.log\n"
               "if [ -f " + log + "/zenity.answer ]; then cat " + log + "/zenity.answer; exit 0; fi\n"
               "exit 1\n");
        write ("xdg-open",
               "#!/bin/sh\n"
               "printf '%s:%s\\n' \"$#\" \"$1\" >> " + log + "/opened.log\n");

        const char* path = std::getenv ("PATH");
        const auto newPath = bin.getFullPathName() + ":" + juce::String (path != nullptr ? path : "/usr/bin:/bin");
        setenv ("PATH", newPath.toRawUTF8(), 1);
        // Never a KDE session here, so the framework picks zenity.
        unsetenv ("KDE_FULL_SESSION");
    }

    void write (const char* name, const juce::String& script) const
    {
        const auto file = bin.getChildFile (name);
        file.replaceWithText (script, false, false, "\n");
        chmod (file.getFullPathName().toRawUTF8(), 0755);
    }

    juce::File answerFile() const { return logDir.getChildFile ("zenity.answer"); }

    juce::StringArray lines (const char* name) const
    {
        juce::StringArray result;
        result.addLines (logDir.getChildFile (name).loadFileAsString());
        result.removeEmptyStrings();
        return result;
    }
};
} // namespace kalmora_test
