#include "common/util/ordered_pipeline.h"

namespace tavlen::common {

unsigned WorkerThreads(unsigned cap) {
    // hardware_concurrency gives 0 when it cannot tell.
    return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, cap));
}

}  // namespace tavlen::common
