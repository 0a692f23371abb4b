// Linked into the test executables of the browser build, which run under node: emscripten's getpid() is
// always 42 there, so suites running at once (ctest -j, another checkout) would share the scratch folders
// that the tests name by process id. This getpid() answers node's own process id instead.
#include <emscripten.h>
#include <sys/types.h>

EM_JS(int, ropeshot_node_process_id, (), { return process.pid; });

extern "C" pid_t getpid() {
    return static_cast<pid_t>(ropeshot_node_process_id());
}
