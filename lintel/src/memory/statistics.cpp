/*
 * Read access to the global pools and fallback counters, plus an ImGui view of them. Both getters
 * return null while the global state is absent, and get_pool also returns null for an index past
 * the last pool. to_gui draws nothing in that case. Otherwise it draws one collapsible node per
 * pool, labelled by the pool's index, and one node for requests served outside the pools.
 */
#include <lintel/memory/statistics.h>

#include "global_state.h"

#include <imgui.h>

#include <cstdio>

namespace memory {

const object_allocator* get_pool(std::size_t index)
{
    detail::GlobalState* state = detail::global_state();
    return state != nullptr && index < POOL_COUNT ? &state->pools[index] : nullptr;
}

const FallbackStats* get_fallback_stats()
{
    detail::GlobalState* state = detail::global_state();
    return state != nullptr ? &state->fallback : nullptr;
}

void to_gui()
{
    detail::GlobalState* state = detail::global_state();
    if (state == nullptr)
        return;
    for (std::size_t index = 0; index < POOL_COUNT; ++index) {
        char label[8];
        std::snprintf(label, sizeof label, "%zu", index);
        // ImGui expects TreePop only for nodes that opened, so closed nodes skip straight to the
        // next pool.
        if (!ImGui::TreeNode(label))
            continue;
        const object_allocator::Stats& stats = state->pools[index].get_stats();
        const object_allocator::Configuration& config = state->pools[index].get_config();
        // The pools' sizes are powers of two plus 8; the view shows the power of two.
        ImGui::Text("Object size: %d\n", static_cast<int>(stats.object_size - 8));
        // Each counter is cast to int to match the %d format.
        ImGui::Text("Pages in use: %d\n", static_cast<int>(stats.pages_in_use));
        ImGui::Text("Objects in use: %d\n", static_cast<int>(stats.objects_in_use));
        ImGui::Text("Objects per page: %d\n", static_cast<int>(config.objects_per_page));
        ImGui::Text("Free objects: %d\n", static_cast<int>(stats.free_objects));
        ImGui::Text("Allocations: %d\n", static_cast<int>(stats.allocations));
        ImGui::Text("Deallocations: %d\n", static_cast<int>(stats.deallocations));
        ImGui::Text("Most objects in use: %d\n", static_cast<int>(stats.most_objects_in_use));
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Fallback stats")) {
        const FallbackStats& fallback = state->fallback;
        ImGui::Text("Objects in use: %d\n", static_cast<int>(fallback.objects_in_use));
        ImGui::Text("Allocations: %d\n", static_cast<int>(fallback.allocations));
        ImGui::Text("Deallocations: %d\n", static_cast<int>(fallback.deallocations));
        ImGui::Text("Most objects in use: %d\n", static_cast<int>(fallback.most_objects_in_use));
        ImGui::TreePop();
    }
}

} // namespace memory
