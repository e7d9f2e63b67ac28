#include "browser/registry.hpp"

#include "browser/browser_commands.hpp"
#include "browser/pending_reads.hpp"

namespace devodiz::browser {

void register_browser_commands(lib::CommandHandlers& handlers) {
    // The reads waiting for pages live as long as the handlers, that is the process.
    auto reads = std::make_shared<PendingReads>();
    handlers.add("browser_create", lib::AsyncHandler([reads](lib::CommandCall call) {
                     return browser_create(std::move(call), reads);
                 }));
    handlers.add("browser_navigate", lib::AsyncHandler(browser_navigate));
    handlers.add("browser_read", lib::AsyncHandler([reads](lib::CommandCall call) {
                     return browser_read(std::move(call), reads);
                 }));
    handlers.add("browser_action", lib::SyncHandler(browser_action));
    handlers.add("browser_bounds", lib::SyncHandler(browser_bounds));
    handlers.add("browser_show", lib::SyncHandler(browser_show));
    handlers.add("browser_zoom", lib::SyncHandler(browser_zoom));
    handlers.add("browser_close", lib::SyncHandler(browser_close));
}

}  // namespace devodiz::browser
