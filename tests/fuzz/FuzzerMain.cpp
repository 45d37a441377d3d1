// The libFuzzer entry of one target; VANTOR_FUZZ_FUNCTION names its body.
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string problem = vantor::fuzz::VANTOR_FUZZ_FUNCTION(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
