// What a window program on POSIX does with its process, apart from any
// toolkit: the standard error held while the display opens, and the
// signals that end a program turned into something an event loop can wait
// for.
#pragma once

#include <cstddef>

namespace vcl::posix {

// What is written straight to the standard error while this lives (by
// libraries, past the toolkit's own messages) is held in memory, and
// passed on by Release or at the end.
class THeldStandardError {
public:
    THeldStandardError();
    THeldStandardError(const THeldStandardError&) = delete;
    THeldStandardError& operator=(const THeldStandardError&) = delete;
    ~THeldStandardError() { Release(); }

    // Where a line goes that must reach the user now.
    int Real() const;
    // The standard error back, and what was held passed on to it.
    void Release();

private:
    void Close();

    int FHeld = -1;
    int FReal = -1;
};

// Writes all of Data to File, as far as it takes it.
void WriteAll(int File, const char* Data, std::size_t Size);

// SIGTERM, which the desktop sends at logout, SIGHUP, when the terminal
// it was started from closes, and SIGINT, Ctrl+C there, as a byte on a
// descriptor. The handler only writes; the event loop reads and does the
// rest. A signal the program started with ignored stays ignored.
class TTerminationSignal {
public:
    // Catches them from now on; the descriptor to watch, or -1 if none
    // could be made (they then end the program as before).
    static int Catch();
    // Takes what the handler wrote, after the descriptor became readable.
    static void Take();
    // They end the program again.
    static void Release();
};

} // namespace vcl::posix
