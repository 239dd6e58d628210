// The count of the HBA API handles that this process has open.
#include "model/hba_handles.h"

namespace sim {

std::atomic<int>& openHbaHandles()
{
    static std::atomic<int> count{0};
    return count;
}

} // namespace sim
