/*
 * Draws memory::to_gui into a headless ImGui frame with logging to a buffer, so the statistics
 * tree becomes plain text. The tests then check that its labels appear in the expected order.
 */
#include <lintel/memory/global_allocator.h>
#include <lintel/memory/statistics.h>

#include "gui/headless_gui.h"
#include "memory/memory_fixture.h"

#include <imgui_internal.h>

#include <string>

namespace {

// Logging opens every tree node and records each text line in order.
std::string logged_view()
{
    std::string text;
    HeadlessGui gui;
    gui.frame([&] {
        ImGui::LogToBuffer();
        memory::to_gui();
        // The buffer is read before LogFinish ends the logging.
        text = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
    });
    return text;
}

void expect_in_order(const std::string& text, std::initializer_list<const char*> parts)
{
    std::size_t position = 0;
    for (const char* part : parts) {
        const std::size_t found = text.find(part, position);
        ASSERT_NE(found, std::string::npos) << "missing \"" << part << "\" after " << position << " in\n" << text;
        // The next search starts where this part was found, so the parts must appear in the given
        // order.
        position = found;
    }
}

TEST_F(MemoryUnit, StatisticsViewShowsEveryPoolThenTheFallback)
{
    // 20 and 24 both fall in pool 1, and 5000 goes to the heap. The view lists object sizes 8
    // below the pool stats' object_size, so pool 1 shows 16 and pool 7 shows 1024.
    void* first = memory::allocate(20);
    void* second = memory::allocate(24);
    memory::free(first, 20);
    void* large = memory::allocate(5000);

    const std::string text = logged_view();
    expect_in_order(text, {"0", "Object size: 8", "1", "Object size: 16", "Pages in use: 1", "Objects in use: 1",
                           "Objects per page: 256", "Free objects: 255", "Allocations: 2", "Deallocations: 1",
                           "Most objects in use: 2", "7", "Object size: 1024", "Fallback stats", "Objects in use: 1",
                           "Allocations: 1", "Deallocations: 0", "Most objects in use: 1"});
    memory::free(second, 24);
    memory::free(large, 5000);
}

TEST(StatisticsView, DrawsNothingWithoutState)
{
    // No MemoryUnit fixture runs here, so no initialize precedes it and to_gui logs nothing.
    EXPECT_EQ(logged_view(), "");
}

} // namespace
