// Exhaustive check: in every base from 2 to 36, for every value from 0 to
// 2147483647, ToString writes exactly the text an independent writer gives
// and ToNumber reads that text back to the value. The independent writer
// shares no table or code with the converter: it counts up the digits one
// at a time, like an odometer, and spells each over "0"-"9" then "A"-"Z".
// Each chunk starts from the digits of its first value by repeated
// division, and the odometer must arrive at the next chunk's start, so the
// counting is checked too. Runs on all cores and stops at the first
// mismatch, naming its base and value.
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

namespace {

constexpr std::uint64_t ValuesPerBase = 2147483648u;
constexpr std::uint64_t ChunkSize = 1u << 22;
constexpr std::uint64_t ChunksPerBase = ValuesPerBase / ChunkSize;

int FirstBase = 2, LastBase = 36;
std::uint64_t ChunkCount = 35 * ChunksPerBase;

std::atomic<std::uint64_t> NextChunk{0};
std::atomic<std::uint64_t> ChunksDone{0};
std::atomic<bool> Failed{false};
std::atomic<int> FailedBase{0};
std::atomic<std::uint32_t> FailedValue{0};

bool ChosenPath = false;
TRadixmill::TPath Path = TRadixmill::TPath::Portable;

constexpr std::uint64_t Ones = 0x0101010101010101u;

char Spelled(unsigned Digit)
{
    return static_cast<char>(Digit < 10 ? '0' + Digit : 'A' + (Digit - 10));
}

std::uint64_t Load(const char* P, std::size_t Bytes)
{
    std::uint64_t Word = 0;
    std::memcpy(&Word, P, Bytes);
    return Word;
}

// The same N bytes (at most 24) at A and B, in whole-word compares rather
// than a call to memcmp; none reads outside the N bytes.
bool SameBytes(const char* A, const char* B, std::size_t N)
{
    if (N >= 8) {
        bool Same = Load(A, 8) == Load(B, 8) && Load(A + N - 8, 8) == Load(B + N - 8, 8);
        if (N > 16)
            Same = Same && Load(A + 8, 8) == Load(B + 8, 8);
        return Same;
    }
    if (N >= 4)
        return Load(A, 4) == Load(B, 4) && Load(A + N - 4, 4) == Load(B + N - 4, 4);
    return N == 0 || (A[0] == B[0] && A[N / 2] == B[N / 2] && A[N - 1] == B[N - 1]);
}

// The digits of a value in two parts. The last eight are bytes of one
// word, the least significant lowest, each holding its digit plus
// 256 - Base: counting up adds 1 to the word, a digit that passes Base - 1
// wraps to 0 and carries into the next byte by itself, and the wrapped
// bytes get their offset back. The digits before them are characters,
// right-aligned in a buffer, counted up one by one when the word carries
// out (once every Base^8 values).
class TOdometer {
public:
    TOdometer(int Base, std::uint32_t Value)
        : FBase(static_cast<unsigned>(Base)), FOffset((256 - FBase) * Ones),
          FLast(Spelled(FBase - 1))
    {
        // The start, by repeated division.
        std::memset(FHigh, '0', sizeof FHigh);
        for (unsigned I = 0; I < 8; ++I) {
            FLow |= std::uint64_t{Value % FBase} << (8 * I);
            Value /= FBase;
        }
        FLow += FOffset;
        for (char* Digit = FHigh + sizeof FHigh; Value != 0; Value /= FBase) {
            *--Digit = Spelled(Value % FBase);
            ++FHighLength;
        }
    }

    void Next()
    {
        const bool CarriesOut = FLow == ~std::uint64_t{0};
        FLow += 1;
        // Exactly the bytes that are 0 now get their top bit.
        const std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Fu;
        const std::uint64_t Zero = ~(((FLow & Low7) + Low7) | FLow | Low7);
        FLow |= (Zero >> 7) * (256 - FBase);
        if (CarriesOut) [[unlikely]]
            CountHigh();
    }

    // The last eight characters in text order, leading zeros included.
    std::uint64_t LowChars() const
    {
        const std::uint64_t Digits = FLow - FOffset; // each byte at least its offset: no borrow
        const std::uint64_t Letters = ((Digits + 0x76 * Ones) >> 7) & Ones; // digits of 10 and more
        return __builtin_bswap64(Digits + 0x30 * Ones + Letters * 7);
    }

    bool Shows(const std::string& Text) const
    {
        const std::size_t Size = Text.size();
        const char* const Data = Text.data();
        if (FHighLength > 0)
            return Size == 8 + FHighLength && Load(Data + FHighLength, 8) == LowChars() &&
                   SameBytes(Data, FHigh + sizeof FHigh - FHighLength, FHighLength);
        // At most eight characters: the word's, without its leading zeros.
        const std::uint64_t Digits = FLow ^ FOffset;
        const std::size_t Length = Digits == 0 ? 1 : (71 - static_cast<unsigned>(std::countl_zero(Digits))) / 8;
        if (Size != Length)
            return false;
        std::uint64_t Read; // the text's characters in the word's last Size bytes
        if (Size >= 4)
            Read = Load(Data + Size - 4, 4) << 32 | (Load(Data, 4) << (8 * (8 - Size)) & 0xFFFFFFFFu);
        else
            Read = Load(Data + Size - 1, 1) << 56 | Load(Data + Size / 2, 1) << (8 * (8 - Size + Size / 2)) |
                   Load(Data, 1) << (8 * (8 - Size));
        return ((Read ^ LowChars()) >> (8 * (8 - Size))) == 0;
    }

    bool operator==(const TOdometer& Other) const
    {
        return FLow == Other.FLow && FHighLength == Other.FHighLength &&
               std::memcmp(FHigh, Other.FHigh, sizeof FHigh) == 0;
    }

private:
    void CountHigh()
    {
        for (char* Digit = FHigh + sizeof FHigh - 1;; --Digit) {
            if (Digit < FHigh + sizeof FHigh - FHighLength) {
                *Digit = '1';
                ++FHighLength;
                return;
            }
            if (*Digit != FLast) {
                *Digit = *Digit == '9' ? 'A' : static_cast<char>(*Digit + 1);
                return;
            }
            *Digit = '0';
        }
    }

    const unsigned FBase;
    const std::uint64_t FOffset;
    const char FLast;
    std::uint64_t FLow = 0;
    char FHigh[24];
    std::size_t FHighLength = 0;
};

void Worker()
{
    for (;;) {
        const std::uint64_t Chunk = NextChunk.fetch_add(1, std::memory_order_relaxed);
        if (Chunk >= ChunkCount || Failed.load(std::memory_order_relaxed))
            return;
        const int Base = static_cast<int>(Chunk / ChunksPerBase) + FirstBase;
        const auto First = static_cast<std::uint32_t>((Chunk % ChunksPerBase) * ChunkSize);
        const TRadixmill Converter = ChosenPath ? TRadixmill(Base, Path) : TRadixmill(Base);
        TOdometer Expected(Base, First);
        auto Fail = [&](std::uint32_t Value) {
            if (!Failed.exchange(true)) {
                FailedBase = Base;
                FailedValue = Value;
            }
        };
        // A batch is written before any of it is read: reading a text right
        // after its bytes were stored waits for the stores (store
        // forwarding fails on loads that span several of them).
        constexpr std::uint32_t Batch = 8;
        static_assert(ChunkSize % Batch == 0);
        union TSlots {
            TSlots() {}
            ~TSlots() {}
            std::string Texts[Batch];
        } Slots;
        for (std::uint32_t V = First; V < First + ChunkSize; V += Batch) {
            for (std::uint32_t I = 0; I < Batch; ++I)
                new (&Slots.Texts[I]) std::string(Converter.ToString(static_cast<int>(V + I)));
            unsigned Bad = 0; // a bit for each text that fails
            for (std::uint32_t I = 0; I < Batch; ++I, Expected.Next()) {
                const std::string& Text = Slots.Texts[I];
                Bad |= static_cast<unsigned>(!Expected.Shows(Text) ||
                                             Converter.ToNumber(Text) != static_cast<int>(V + I))
                       << I;
            }
            for (std::uint32_t I = 0; I < Batch; ++I)
                Slots.Texts[I].~basic_string();
            if (Bad != 0) [[unlikely]] {
                Fail(V + static_cast<std::uint32_t>(std::countr_zero(Bad)));
                return;
            }
        }
        // The odometer counted to where division puts the next chunk's start
        // (2^31 itself has digits like any other value).
        if (!(Expected == TOdometer(Base, First + static_cast<std::uint32_t>(ChunkSize)))) {
            Fail(First + static_cast<std::uint32_t>(ChunkSize));
            return;
        }
        ChunksDone.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace

int main(int argc, char** argv)
{
    unsigned Threads = std::max(1u, std::thread::hardware_concurrency());
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (Arg == "--path=portable" || Arg == "--path=sse41") {
            ChosenPath = true;
            Path = Arg == "--path=sse41" ? TRadixmill::TPath::SSE41 : TRadixmill::TPath::Portable;
        } else if (Arg.rfind("--base=", 0) == 0 && std::atoi(Arg.c_str() + 7) >= 2 && std::atoi(Arg.c_str() + 7) <= 36) {
            FirstBase = LastBase = std::atoi(Arg.c_str() + 7);
            ChunkCount = ChunksPerBase;
        } else if (Arg.rfind("--threads=", 0) == 0 && std::atoi(Arg.c_str() + 10) > 0) {
            Threads = std::min(Threads, static_cast<unsigned>(std::atoi(Arg.c_str() + 10)));
        } else if (Arg != "--path=auto") {
            std::fprintf(stderr, "usage: %s [--path=auto|portable|sse41] [--base=2..36] [--threads=N]\n", argv[0]);
            return 2;
        }
    }
    const TRadixmill Probe = ChosenPath ? TRadixmill(10, Path) : TRadixmill(10);
    const char* PathName = Probe.Path() == TRadixmill::TPath::SSE41 ? "sse41" : "portable";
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
