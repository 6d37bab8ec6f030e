// Exhaustive check: in every base from 2 to 36, every value from 0 to
// 2147483647 survives ToString and then ToNumber. Runs on all cores and
// stops at the first mismatch, naming its base and value.
#include "Convertor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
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

void Worker()
{
    for (;;) {
        const std::uint64_t Chunk = NextChunk.fetch_add(1, std::memory_order_relaxed);
        if (Chunk >= ChunkCount || Failed.load(std::memory_order_relaxed))
            return;
        const int Base = static_cast<int>(Chunk / ChunksPerBase) + 2;
        const auto First = static_cast<std::uint32_t>((Chunk % ChunksPerBase) * ChunkSize);
        const TRadixmill Converter(Base);
        for (std::uint32_t V = First; V < First + ChunkSize; ++V) {
            const int Value = static_cast<int>(V);
            if (Converter.ToNumber(Converter.ToString(Value)) != Value) [[unlikely]] {
                if (!Failed.exchange(true)) {
                    FailedBase = Base;
                    FailedValue = V;
                }
                return;
            }
        }
        ChunksDone.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace

int main()
{
    const unsigned Threads = std::max(1u, std::thread::hardware_concurrency());
    std::printf("%llu round trips on %u threads\n",
                static_cast<unsigned long long>(35 * ValuesPerBase), Threads);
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
    std::printf("all round trips held: %.1f s on %u threads\n", Elapsed(), Threads);
    return 0;
}
