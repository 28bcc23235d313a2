#include "app/app_entry.h"

#include "app/app_delegate.h"
#include "engine/base/log.h"

extern "C" void appInit() {
    engine::Log::debug("main", "appInit");
    // Lives for the whole process; the application base registers it as the instance.
    static app::AppDelegate* delegate = new app::AppDelegate;
    (void)delegate;
}
