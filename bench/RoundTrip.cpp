// Exhaustive check: in every base from 2 to 36, for every value from 0 to
// 2147483647, ToString writes exactly the text an independent writer gives
// and ToNumber reads that text back to the value. The independent writer
// shares no table or code with the converter, and is fast enough for all
// 75 billion texts: values go in groups that share all but their last one
// or two digits, an odometer counts the shared head up one group at a time
// over "0"-"9" then "A"-"Z", and the last digits come from a table spelled
// by the tests' reference writer (the standard library's). Each chunk's
// head starts from the reference, and the odometer must arrive where the
// reference puts the group after the chunk, so the counting is checked
// too. Runs on all cores and stops at the first mismatch, naming its base
// and value.
//
//   RoundTrip [--path=auto|portable|sse41] [--base=B] [--threads=N]
//
// --base checks one base only and --threads caps the cores, for timing.
#include "Convertor.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "PathOption.h"
#include "Reference.h"

namespace {

constexpr std::uint64_t ValuesPerBase = 2147483648u;
constexpr std::uint64_t ChunkSize = 1u << 22;
constexpr std::uint64_t ChunksPerBase = ValuesPerBase / ChunkSize;

int FirstBase = 2, LastBase = 36;
std::uint64_t ChunkCount = 0; // of the bases chosen

std::atomic<std::uint64_t> NextChunk{0};
std::atomic<std::uint64_t> ChunksDone{0};
std::atomic<bool> Failed{false};
std::atomic<int> FailedBase{0};
std::atomic<std::uint32_t> FailedValue{0};

TPathOption PathOption;

// Up to 8 characters as a word, the first in the lowest byte on any
// processor (the words below are built and masked that way). Its own, not
// the converter's: a byte order wrong in either then shows.
std::uint64_t Load(const char* P, std::size_t Bytes)
{
    std::uint64_t Word = 0;
    std::memcpy(&Word, P, Bytes);
    if constexpr (std::endian::native == std::endian::big)
        Word = __builtin_bswap64(Word);
    return Word;
}

// The values are taken in groups that differ only in their last K digits,
// Base^K of them: at least 8 where the texts stay within std::string's own
// buffer, at most 4 where each is on the heap (bases 2 to 4), so that the
// allocator's per-thread cache of 7 freed blocks serves them all. The texts
// of a group (but the very first) have the same length and the same head,
// the group's number, which an odometer counts up one group at a time; the
// last K characters come from a table spelled with leading zeros.
unsigned TailDigits(unsigned Base)
{
    return Base >= 8 || Base == 3 || Base == 4 ? 1 : 2;
}

constexpr std::size_t MostInGroup = 49; // 7^2

// The head's digits, counted up one at a time, right-aligned in a buffer;
// none for 0.
class THead {
public:
    THead(unsigned Base, std::uint64_t Number) : FLast(reference::ToString(static_cast<int>(Base), Base - 1)[0])
    {
        std::memset(FChars, '0', sizeof FChars);
        const std::string Digits = Number == 0 ? "" : reference::ToString(static_cast<int>(Base), Number);
        FLength = Digits.size();
        std::memcpy(FChars + sizeof FChars - FLength, Digits.data(), FLength);
    }

    void Next()
    {
        for (char* Digit = FChars + sizeof FChars - 1;; --Digit) {
            if (Digit < FChars + sizeof FChars - FLength) {
                *Digit = '1';
                ++FLength;
                return;
            }
            if (*Digit != FLast) {
                *Digit = *Digit == '9' ? 'A' : static_cast<char>(*Digit + 1);
                return;
            }
            *Digit = '0';
        }
    }

    const char* Chars() const { return FChars + sizeof FChars - FLength; }
    std::size_t Length() const { return FLength; }

    bool operator==(const THead& Other) const
    {
        return FLength == Other.FLength && std::memcmp(Chars(), Other.Chars(), FLength) == 0;
    }

private:
    char FLast;
    char FChars[32];
    std::size_t FLength;
};

// What each text of one group must be, in whole words: the last Window
// (4 or 8) characters are the head's last ones then the tail's, and the
// characters before them, all the head's, are compared in Words masked
// words. Groups whose texts are shorter than 4, or differ in length (the
// first), are compared with the reference's spelling instead (Window 0).
struct TGroup {
    std::uint64_t First = 0;
    std::size_t Size = 0;
    unsigned Window = 0, Words = 0;
    std::uint64_t HeadInWindow = 0;
    unsigned TailShift = 0;
    std::uint64_t Before[3] = {}, Masks[3] = {};
};

// The tails of a base, spelled with leading zeros, the first character in
// the lowest byte.
struct TTails {
    explicit TTails(unsigned Base) : Length(TailDigits(Base))
    {
        Count = 1;
        for (unsigned I = 0; I < Length; ++I)
            Count *= Base;
        for (unsigned T = 0; T < Count; ++T) {
            std::string Text = reference::ToString(static_cast<int>(Base), T);
            Text.insert(0, Length - Text.size(), '0');
            Words[T] = Load(Text.data(), Length);
        }
    }

    unsigned Length, Count;
    std::uint64_t Words[MostInGroup];
};

TGroup GroupOf(std::uint64_t Number, const THead& Head, const TTails& Tails)
{
    TGroup G;
    G.First = Number * Tails.Count;
    if (Head.Length() == 0 || Head.Length() + Tails.Length < 4)
        return G;
    G.Size = Head.Length() + Tails.Length;
    G.Window = G.Size >= 8 ? 8 : 4;
    const std::size_t Before = G.Size - G.Window; // all the head's
    const std::size_t HeadInWindow = G.Window - Tails.Length;
    G.HeadInWindow = Load(Head.Chars() + Head.Length() - HeadInWindow, HeadInWindow);
    G.TailShift = 8 * static_cast<unsigned>(HeadInWindow);
    G.Words = static_cast<unsigned>((Before + G.Window - 1) / G.Window);
    for (std::size_t W = 0; W < G.Words; ++W) {
        const std::size_t Bytes = std::min<std::size_t>(G.Window, Before - W * G.Window);
        G.Before[W] = Load(Head.Chars() + W * G.Window, Bytes);
        G.Masks[W] = Bytes == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * Bytes)) - 1;
    }
    return G;
}

// Whether Text spells the group's value with tail T; Window and Words fixed
// per call site, so that the compare is straight-line code.
template <unsigned Window, unsigned Words>
bool Shows(const TGroup& G, const TTails& Tails, const std::string& Text, unsigned T, unsigned Base)
{
    if constexpr (Window == 0) {
        return Text == reference::ToString(static_cast<int>(Base), G.First + T);
    } else {
        if (Text.size() != G.Size)
            return false;
        const char* const Data = Text.data();
        std::uint64_t Differs = Load(Data + G.Size - Window, Window) ^ (G.HeadInWindow | Tails.Words[T] << G.TailShift);
        for (unsigned W = 0; W < Words; ++W)
            Differs |= (Load(Data + Window * W, Window) ^ G.Before[W]) & G.Masks[W];
        return Differs == 0;
    }
}

// Writes the group's texts From to To, checks each against the expected
// spelling and reads it back. Returns the first tail that fails, or To.
// All are written before any is read: reading a text right after its bytes
// were stored waits for the stores (store forwarding fails on loads that
// span several of them).
template <unsigned Window, unsigned Words>
unsigned CheckGroup(const TRadixmill& Converter, const TGroup& G, const TTails& Tails, unsigned From, unsigned To,
                    unsigned Base)
{
    union TSlots {
        TSlots() {}
        ~TSlots() {}
        std::string Texts[MostInGroup];
    } Slots;
    for (unsigned T = From; T < To; ++T)
        new (&Slots.Texts[T]) std::string(Converter.ToString(static_cast<int>(G.First + T)));
    bool Bad = false;
    for (unsigned T = From; T < To; ++T)
        Bad |= !Shows<Window, Words>(G, Tails, Slots.Texts[T], T, Base) |
               (Converter.ToNumber(Slots.Texts[T]) != static_cast<int>(G.First + T));
    unsigned Failing = To;
    if (Bad) [[unlikely]]
        for (unsigned T = From; T < To && Failing == To; ++T)
            if (!Shows<Window, Words>(G, Tails, Slots.Texts[T], T, Base) ||
                Converter.ToNumber(Slots.Texts[T]) != static_cast<int>(G.First + T))
                Failing = T;
    for (unsigned T = From; T < To; ++T)
        Slots.Texts[T].~basic_string();
    return Failing;
}

void Worker()
{
    for (;;) {
        const std::uint64_t Chunk = NextChunk.fetch_add(1, std::memory_order_relaxed);
        if (Chunk >= ChunkCount || Failed.load(std::memory_order_relaxed))
            return;
        const auto Base = static_cast<unsigned>(Chunk / ChunksPerBase) + static_cast<unsigned>(FirstBase);
        const std::uint64_t First = (Chunk % ChunksPerBase) * ChunkSize, End = First + ChunkSize;
        const TRadixmill Converter = PathOption.Make(static_cast<int>(Base));
        const TTails Tails(Base);
        auto Fail = [&](std::uint64_t Value) {
            if (!Failed.exchange(true)) {
                FailedBase = static_cast<int>(Base);
                FailedValue = static_cast<std::uint32_t>(Value);
            }
        };
        std::uint64_t Number = First / Tails.Count;
        THead Head(Base, Number);
        for (; Number * Tails.Count < End; ++Number, Head.Next()) {
            const TGroup G = GroupOf(Number, Head, Tails);
            const auto From = static_cast<unsigned>(std::max(First, G.First) - G.First);
            const auto To = static_cast<unsigned>(std::min(End, G.First + Tails.Count) - G.First);
            unsigned Failing;
            switch (G.Window * 4 + G.Words) {
            case 8 * 4 + 0: Failing = CheckGroup<8, 0>(Converter, G, Tails, From, To, Base); break;
            case 8 * 4 + 1: Failing = CheckGroup<8, 1>(Converter, G, Tails, From, To, Base); break;
            case 8 * 4 + 2: Failing = CheckGroup<8, 2>(Converter, G, Tails, From, To, Base); break;
            case 8 * 4 + 3: Failing = CheckGroup<8, 3>(Converter, G, Tails, From, To, Base); break;
            case 4 * 4 + 0: Failing = CheckGroup<4, 0>(Converter, G, Tails, From, To, Base); break;
            case 4 * 4 + 1: Failing = CheckGroup<4, 1>(Converter, G, Tails, From, To, Base); break;
            default: Failing = CheckGroup<0, 0>(Converter, G, Tails, From, To, Base); break;
            }
            if (Failing != To) {
                Fail(G.First + Failing);
                return;
            }
        }
        // The head counted to where division puts the group after the chunk.
        if (!(Head == THead(Base, Number))) {
            Fail(Number * Tails.Count);
            return;
        }
        ChunksDone.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace

int main(int argc, char** argv)
{
    unsigned Threads = std::max(1u, std::thread::hardware_concurrency());
    auto Usage = [&] {
        std::fprintf(stderr, "usage: %s [%s] [--base=2..36] [--threads=N]\n", argv[0], TPathOption::Usage().c_str());
        return 2;
    };
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (PathOption.Take(Arg)) {
            if (!PathOption.Known())
                return Usage();
        } else if (Arg.rfind("--base=", 0) == 0 && std::atoi(Arg.c_str() + 7) >= 2 && std::atoi(Arg.c_str() + 7) <= 36) {
            FirstBase = LastBase = std::atoi(Arg.c_str() + 7);
        } else if (Arg.rfind("--threads=", 0) == 0 && std::atoi(Arg.c_str() + 10) > 0) {
            Threads = std::min(Threads, static_cast<unsigned>(std::atoi(Arg.c_str() + 10)));
        } else {
            return Usage();
        }
    }
    ChunkCount = static_cast<std::uint64_t>(LastBase - FirstBase + 1) * ChunksPerBase;
    const char* PathName = PathOption.Running();
    const auto Values = static_cast<unsigned long long>(ChunkCount * ChunkSize);
    char Bases[32];
    if (FirstBase == LastBase)
        std::snprintf(Bases, sizeof Bases, "base %d", FirstBase);
    else
        std::snprintf(Bases, sizeof Bases, "bases %d to %d", FirstBase, LastBase);

    std::printf("%llu values in %s, each written, checked against an independent writer and read back, "
                "on %u cores, converter path %s\n",
                Values, Bases, Threads, PathName);
    const auto Start = std::chrono::steady_clock::now();

    std::vector<std::thread> Pool;
    for (unsigned I = 0; I < Threads; ++I)
        Pool.emplace_back(Worker);

    auto Elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    };
    while (ChunksDone.load() < ChunkCount && !Failed.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double Done = static_cast<double>(ChunksDone.load()) / static_cast<double>(ChunkCount);
        std::printf("\r%5.1f%% after %6.1f s", 100.0 * Done, Elapsed());
        std::fflush(stdout);
    }
    for (auto& T : Pool)
        T.join();
    std::printf("\n");

    if (Failed) {
        std::printf("MISMATCH in base %d at value %u\n", FailedBase.load(), FailedValue.load());
        return 1;
    }
    std::printf("all %llu values held: %.1f s on %u cores (path %s)\n", Values, Elapsed(), Threads, PathName);
    return 0;
}
