// The pooled allocator against the heap, in one run: time of an allocate/free pair
// for fixed sizes, and the bytes each takes per live small object.
#include <lintel/memory/global_allocator.h>
#include <lintel/memory/statistics.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int LIVE_OBJECTS = 100000;

class MemoryUnitScope {
public:
    MemoryUnitScope() { memory::initialize(); }
    ~MemoryUnitScope() { memory::shutdown(); }
};

const memory::object_allocator* serving_pool(std::size_t size)
{
    for (std::size_t i = 0; i < memory::POOL_COUNT; ++i)
        if (memory::get_pool(i)->get_stats().object_size >= size)
            return memory::get_pool(i);
    return nullptr;
}

void PoolAllocateFree(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    MemoryUnitScope scope;
    for (auto _ : state) {
        void* block = memory::allocate(size);
        benchmark::DoNotOptimize(block);
        memory::free(block, size);
    }
}

void MallocFree(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}

// Every page of the serving pool, over the objects it holds.
void PoolLiveObjects(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    MemoryUnitScope scope;
    std::vector<void*> blocks(LIVE_OBJECTS);
    for (auto _ : state) {
        for (void*& block : blocks)
            block = memory::allocate(size);
        state.PauseTiming();
        const memory::object_allocator::Stats& stats = serving_pool(size)->get_stats();
        state.counters["bytes_per_object"] =
            static_cast<double>(stats.pages_in_use * stats.page_size) / static_cast<double>(stats.objects_in_use);
        state.ResumeTiming();
        for (void* block : blocks)
            memory::free(block, size);
    }
    state.SetItemsProcessed(state.iterations() * LIVE_OBJECTS);
}

// What the heap hands out for the same objects, chunk headers and rounding included.
void MallocLiveObjects(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<void*> blocks(LIVE_OBJECTS);
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (void*& block : blocks)
            block = std::malloc(size);
        state.PauseTiming();
        state.counters["bytes_per_object"] =
            static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(LIVE_OBJECTS);
        state.ResumeTiming();
        for (void* block : blocks)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * LIVE_OBJECTS);
}

// On a shared machine the fastest repetition is the least disturbed one.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void FixedSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int size : {16, 64, 256, 1024})
        benchmark->Arg(size);
    benchmark->ComputeStatistics("min", fastest);
}

BENCHMARK(PoolAllocateFree)->Apply(FixedSizes);
BENCHMARK(MallocFree)->Apply(FixedSizes);
BENCHMARK(PoolLiveObjects)->Apply(FixedSizes);
BENCHMARK(MallocLiveObjects)->Apply(FixedSizes);

} // namespace
