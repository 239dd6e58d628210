// The diagnostics manager: a queue for each port, and the workers that serve them.
#pragma once

#include "diag/port_queue.h"
#include "frame/thread_pool.h"

#include <mutex>

namespace rized {

class CTvnDiagnostics {
public:
    CTvnDiagnostics() = default;
    CTvnDiagnostics(const CTvnDiagnostics&) = delete;
    CTvnDiagnostics& operator=(const CTvnDiagnostics&) = delete;
    /// Cancels every test, and waits for those that are running.
    ~CTvnDiagnostics();

    /// Null for a name that no port had when the first of these calls was made.
    CTvnAdapterDiagnostic* AdapterDiagnosticLookup(HBA_NAME port);

    /// The handle is the last three bytes of the port's name, then the test's slot.
    RM_STATUS QueueDiagnostic(std::unique_ptr<CTvnDiagBase> test, uint32_t& handle);

    RM_STATUS DiagGetResults(HBA_NAME port, uint32_t handle, rm_diag_results& results);
    RM_STATUS CancelDiagnostic(HBA_NAME port, uint32_t handle);
    RM_STATUS PauseDiagnostic(HBA_NAME port, uint32_t handle);
    RM_STATUS ResumeDiagnostic(HBA_NAME port, uint32_t handle);

private:
    static constexpr size_t kMaxWorkers = 8;

    void DiagInit();
    void DiagThreadProc(CTvnTpThread& worker);
    void growPool();
    CTvnAdapterDiagnostic* issuerOf(uint32_t handle, HBA_NAME port);

    std::once_flag initialized_;
    std::vector<std::unique_ptr<CTvnAdapterDiagnostic>> ports_; ///< in the order of diagnosticPorts(); never changed
    CTvnThreadLock growthLock_;
    CTvnThreadPool pool_;
};

extern CTvnDiagnostics gMainDiagnostic;

} // namespace rized
