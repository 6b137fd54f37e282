#pragma once

#include <corvane/core/object_ptr.h>
#include <corvane/event/event.h>

class CraftingTable;

// A crafting table made an item; raised to every subscriber.
struct ItemCrafted : event::Event {
    ItemCrafted() = default;
    ItemCrafted(core::ObjectPtr item_, CraftingTable* table_) : item(item_), table(table_) {}

    core::ObjectPtr item;
    CraftingTable* table = nullptr;
};
