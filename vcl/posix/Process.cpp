/*
 * Holds back standard error by pointing its descriptor at a memory file, and turns ending signals
 * into bytes on a socket pair. Release replays the held text through WriteAll. Catch fills the
 * shared Ends, Handle writes to one end and Take drains the other.
 */
#include "Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vcl::posix {

THeldStandardError::THeldStandardError()
{
    std::fflush(stderr);
    FHeld = memfd_create("held-stderr", MFD_CLOEXEC);
    if (FHeld >= 0)
        FReal = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    // FReal is still -1 if either earlier step failed; Close then leaves standard error untouched
    // and Release does nothing.
    if (FReal < 0 || dup2(FHeld, STDERR_FILENO) < 0)
        Close();
}

int THeldStandardError::Real() const
{
    return FReal >= 0 ? FReal : STDERR_FILENO;
}

void THeldStandardError::Release()
{
    if (FReal < 0)
        return;
    std::fflush(stderr);
    dup2(FReal, STDERR_FILENO);
    char Buffer[4096];
    // The duplicated descriptor shares its offset with FHeld, which therefore stands after the
    // last held byte until rewound.
    if (lseek(FHeld, 0, SEEK_SET) == 0)
        for (ssize_t Got; (Got = read(FHeld, Buffer, sizeof Buffer)) > 0;)
            WriteAll(STDERR_FILENO, Buffer, static_cast<std::size_t>(Got));
    Close();
}

void THeldStandardError::Close()
{
    if (FHeld >= 0)
        close(FHeld);
    if (FReal >= 0)
        close(FReal);
    FHeld = FReal = -1;
}

void WriteAll(int File, const char* Data, std::size_t Size)
{
    while (Size > 0) {
        // A write may take only part: 4096 bytes with 1000 taken leaves 3096 for the next round.
        const ssize_t Written = write(File, Data, Size);
        if (Written <= 0)
            return;
        Data += Written;
        Size -= static_cast<std::size_t>(Written);
    }
}

namespace {

// The handler's end and the event loop's.
int Ends[2] = {-1, -1};

void Handle(int)
{
    // The interrupted code may be about to read errno, which write can change.
    const int Saved = errno;
    const char Byte = 0;
    [[maybe_unused]] const ssize_t Written = ::write(Ends[0], &Byte, 1);
    errno = Saved;
}

// What a desktop, a terminal and its user send to end a program.
constexpr int Ending[] = {SIGTERM, SIGHUP, SIGINT};
// Those caught: one ignored when the program started (nohup, a shell's
// background job) stays ignored.
bool Caught[std::size(Ending)] = {};

} // namespace

int TTerminationSignal::Catch()
{
    // Non-blocking, so a full buffer cannot stall the handler and Take's loop ends once nothing is
    // left.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, Ends) != 0)
        return -1;
    struct sigaction Action {};
    Action.sa_handler = Handle;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (std::size_t Signal = 0; Signal < std::size(Ending); ++Signal) {
        struct sigaction Before {};
        Caught[Signal] = ::sigaction(Ending[Signal], nullptr, &Before) == 0 && Before.sa_handler != SIG_IGN &&
                         ::sigaction(Ending[Signal], &Action, nullptr) == 0;
    }
    return Ends[1];
}

void TTerminationSignal::Take()
{
    char Bytes[64];
    while (::read(Ends[1], Bytes, sizeof Bytes) > 0) {
    }
}

void TTerminationSignal::Release()
{
    // Default actions return before the ends close, so a later signal cannot write to a closed
    // descriptor.
    for (std::size_t Signal = 0; Signal < std::size(Ending); ++Signal)
        if (std::exchange(Caught[Signal], false))
            std::signal(Ending[Signal], SIG_DFL);
    ::close(Ends[0]);
    ::close(Ends[1]);
    Ends[0] = Ends[1] = -1;
}

} // namespace vcl::posix
