#include "framework/entry.h"

#include "framework/platform.h"
#include "framework/top_level_errors.h"

#include <corvane/application/application.h>
#include <lintel/memory/global_allocator.h>

namespace brackwater {

int win_main(void* instance, void*, char*, int)
{
    memory::initialize();
    run_protected([instance] {
        // A missing icon is passed on as it is; the engine copes with none.
        platform::IconHandle icon = platform::load_icon(platform::get_module_handle(nullptr), PROGRAM_ICON);
        application::system::initialize(instance, icon);
        application::run([] {});
        application::system::shutdown();
    });
    memory::shutdown();
    return 0;
}

} // namespace brackwater
