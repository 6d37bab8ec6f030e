// Exhaustive check: in every base from 2 to 36, for every value from 0 to
// 2147483647, ToString writes exactly the text an independent writer gives
// and ToNumber reads that text back to the value. The independent writer
// shares no table or code with the converter: it counts up a text by one
// digit at a time over "0"-"9" then "A"-"Z", like an odometer. Runs on all
// cores and stops at the first mismatch, naming its base and value.
//
//   RoundTrip [--path=auto|portable|sse41]
#include "Convertor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t ValuesPerBase = 2147483648u;
constexpr std::uint64_t ChunkSize = 1u << 22;
constexpr std::uint64_t ChunksPerBase = ValuesPerBase / ChunkSize;
constexpr std::uint64_t ChunkCount = 35 * ChunksPerBase;

std::atomic<std::uint64_t> NextChunk{0};
std::atomic<std::uint64_t> ChunksDone{0};
std::atomic<bool> Failed{false};
std::atomic<int> FailedBase{0};
std::atomic<std::uint32_t> FailedValue{0};

bool ChosenPath = false;
TRadixmill::TPath Path = TRadixmill::TPath::Portable;

// The digits of a value, right-aligned in a buffer, counted up one by one.
class TOdometer {
public:
    TOdometer(int Base, std::uint32_t Value) : FLast(Base <= 10 ? '0' + Base - 1 : 'A' + Base - 11)
    {
        // The start, by repeated division.
        do {
            const auto Digit = static_cast<int>(Value % static_cast<unsigned>(Base));
            *--FFirst = static_cast<char>(Digit < 10 ? '0' + Digit : 'A' + (Digit - 10));
            Value /= static_cast<unsigned>(Base);
        } while (Value != 0);
    }

    void Next()
    {
        for (char* Digit = FEnd - 1;; --Digit) {
            if (Digit < FFirst) {
                *--FFirst = '1';
                return;
            }
            if (*Digit != FLast) {
                *Digit = *Digit == '9' ? 'A' : static_cast<char>(*Digit + 1);
                return;
            }
            *Digit = '0';
        }
    }

    bool Shows(const std::string& Text) const
    {
        const auto Length = static_cast<std::size_t>(FEnd - FFirst);
        return Text.size() == Length && std::memcmp(Text.data(), FFirst, Length) == 0;
    }

private:
    char FBuffer[40];
    char* const FEnd = FBuffer + sizeof FBuffer;
    char* FFirst = FEnd;
    const char FLast;
};

void Worker()
{
    for (;;) {
        const std::uint64_t Chunk = NextChunk.fetch_add(1, std::memory_order_relaxed);
        if (Chunk >= ChunkCount || Failed.load(std::memory_order_relaxed))
            return;
        const int Base = static_cast<int>(Chunk / ChunksPerBase) + 2;
        const auto First = static_cast<std::uint32_t>((Chunk % ChunksPerBase) * ChunkSize);
        const TRadixmill Converter = ChosenPath ? TRadixmill(Base, Path) : TRadixmill(Base);
        TOdometer Expected(Base, First);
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
            bool Good = true;
            for (std::uint32_t I = 0; I < Batch; ++I, Expected.Next()) {
                const std::string& Text = Slots.Texts[I];
                if (!Expected.Shows(Text) || Converter.ToNumber(Text) != static_cast<int>(V + I)) [[unlikely]] {
                    if (Good && !Failed.exchange(true)) {
                        FailedBase = Base;
                        FailedValue = V + I;
                    }
                    Good = false;
                }
            }
            for (std::uint32_t I = 0; I < Batch; ++I)
                Slots.Texts[I].~basic_string();
            if (!Good)
                return;
        }
        ChunksDone.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (Arg == "--path=portable" || Arg == "--path=sse41") {
            ChosenPath = true;
            Path = Arg == "--path=sse41" ? TRadixmill::TPath::SSE41 : TRadixmill::TPath::Portable;
        } else if (Arg != "--path=auto") {
            std::fprintf(stderr, "usage: %s [--path=auto|portable|sse41]\n", argv[0]);
            return 2;
        }
    }
    const TRadixmill Probe = ChosenPath ? TRadixmill(10, Path) : TRadixmill(10);
    const char* PathName = Probe.Path() == TRadixmill::TPath::SSE41 ? "sse41" : "portable";

    const unsigned Threads = std::max(1u, std::thread::hardware_concurrency());
    std::printf("%llu values, each written, checked against an independent writer and read back, "
                "on %u cores, converter path %s\n",
                static_cast<unsigned long long>(35 * ValuesPerBase), Threads, PathName);
    const auto Start = std::chrono::steady_clock::now();

    std::vector<std::thread> Pool;
    for (unsigned I = 0; I < Threads; ++I)
        Pool.emplace_back(Worker);

    auto Elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    };
    while (ChunksDone.load() < ChunkCount && !Failed.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double Done = static_cast<double>(ChunksDone.load()) / ChunkCount;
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
    std::printf("all %llu values held: %.1f s on %u cores (path %s)\n",
                static_cast<unsigned long long>(35 * ValuesPerBase), Elapsed(), Threads, PathName);
    return 0;
}
