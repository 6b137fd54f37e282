#pragma once

// Dear ImGui with this library's own widgets.
#include <imgui.h>
#include <lintel/gui/combo.h>
#include <lintel/gui/menu_tab.h>
