#include "lib/command_table.hpp"

#ifdef DEVODIZ_TEST_BUILD
#include "lib/test_commands.hpp"
#endif

namespace devodiz::lib {

const CommandTable& command_table() {
    static const CommandTable table = [] {
        CommandTable t;
#ifdef DEVODIZ_TEST_BUILD
        add_test_commands(t);
#endif
        return t;
    }();
    return table;
}

}  // namespace devodiz::lib
