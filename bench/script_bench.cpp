// The cost of polling an input script that does nothing, as the dispatcher does on every pass
// while "-indrv" is on: the lookup of input_driver_poll, the guarded call and the return value.
#include "platform/scripting/scriptengine.h"
#include "scripts/scripts.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void BM_InputScriptPoll(benchmark::State &state) {
    using namespace scriptengine;
    char path[] = "/tmp/vorn-bench-XXXXXX.c";
    int fd = mkstemps(path, 2);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    const std::string source = "import int input_driver_return_value;\nvoid input_driver_poll(void) {}\n";
    bool written = write(fd, source.data(), source.size()) == static_cast<ssize_t>(source.size());
    close(fd);
    scRegister_Symbol("input_driver_return_value", &input_driver_return_value);
    scScript image = written ? scCompile_File(path) : nullptr;
    unlink(path);
    scInstance instance = image ? scCreate_Instance(image, nullptr) : nullptr;
    if (!instance) {
        state.SkipWithError(scLast_Error_Text());
        scFree_Script(image);
        return;
    }
    input_driver_instance = instance;
    for (auto _ : state) benchmark::DoNotOptimize(vorn_input_driver_poll());
    input_driver_instance = nullptr;
    scFree_Instance(instance);
    scFree_Script(image);
}
BENCHMARK(BM_InputScriptPoll);

}  // namespace
