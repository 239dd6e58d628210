// The diagnostics manager.
#include "diag/manager.h"

#include "access/identity.h"
#include "base/bytes.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

// A handle is the low word of the port's name, and the test's slot in its lowest byte.
uint32_t SlotToDiagHandle(HBA_NAME port, uint8_t slot)
{
    constexpr size_t kLowWordOfName = 4;
    constexpr unsigned kSlotBits = 8;
    return ByteReader{port.bytes, ByteOrder::Big}.u32At(kLowWordOfName) << kSlotBits | slot;
}

uint8_t DiagHandleToSlot(uint32_t handle)
{
    return static_cast<uint8_t>(handle);
}

bool ValidateDiagHandle(uint32_t handle, HBA_NAME port)
{
    return handle == SlotToDiagHandle(port, DiagHandleToSlot(handle));
}

} // namespace

CTvnDiagnostics gMainDiagnostic;

CTvnDiagnostics::~CTvnDiagnostics()
{
    for (const auto& port : ports_)
        port->cancelAll();
    pool_.TerminateThreads();
}

void CTvnDiagnostics::DiagInit()
{
    ports_.clear();
    for (const DiagnosticPort& port : diagnosticPorts())
        ports_.push_back(std::make_unique<CTvnAdapterDiagnostic>(port));
}

CTvnAdapterDiagnostic* CTvnDiagnostics::AdapterDiagnosticLookup(HBA_NAME port)
{
    std::call_once(initialized_, [this] { DiagInit(); });
    const DiagnosticPort* const row = findDiagnosticPort(port);
    return row != nullptr ? ports_[static_cast<size_t>(row - diagnosticPorts().data())].get() : nullptr;
}

RM_STATUS CTvnDiagnostics::QueueDiagnostic(std::unique_ptr<CTvnDiagBase> test, uint32_t& handle)
{
    const HBA_NAME name = test->GetAdapterAddress();
    CTvnAdapterDiagnostic* const port = AdapterDiagnosticLookup(name);
    if (port == nullptr)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    uint8_t slot = 0;
    if (port->QueueDiagnostic(std::move(test), slot) != RM_STATUS_OK)
        return RM_STATUS_ERROR_DIAG_NOT_AVAILABLE;

    handle = SlotToDiagHandle(name, slot);
    growPool();
    pool_.EnableThreads();
    return RM_STATUS_OK;
}

// A worker for each port that has work. The pool never shrinks.
void CTvnDiagnostics::growPool()
{
    const auto busy = std::ranges::count_if(
        ports_, [](const auto& port) { return port->DiagnosticWaiting() || port->IsRunningDiagnostic(); });
    const size_t wanted = std::min(static_cast<size_t>(busy), kMaxWorkers);

    const std::scoped_lock lock{growthLock_};
    if (wanted > pool_.threadCount())
        pool_.AdjustThreadCount(wanted, [this](CTvnTpThread& worker) { DiagThreadProc(worker); });
}

void CTvnDiagnostics::DiagThreadProc(CTvnTpThread& worker)
{
    while (worker.WaitForSignal(CTvnThread::kForever) && !worker.Terminated()) {
        for (bool foundWork = true; foundWork && !worker.Terminated();) {
            foundWork = false;
            for (const auto& port : ports_)
                foundWork = port->RunNextDiagnostic() || foundWork;
        }
        worker.SetIdle();
    }
}

CTvnAdapterDiagnostic* CTvnDiagnostics::issuerOf(uint32_t handle, HBA_NAME port)
{
    return ValidateDiagHandle(handle, port) ? AdapterDiagnosticLookup(port) : nullptr;
}

RM_STATUS CTvnDiagnostics::DiagGetResults(HBA_NAME port, uint32_t handle, rm_diag_results& results)
{
    results = {};
    CTvnAdapterDiagnostic* const issuer = issuerOf(handle, port);
    return issuer != nullptr ? issuer->GetDiagnosticResults(DiagHandleToSlot(handle), results)
                             : RM_STATUS_ERROR_DIAG_NO_SUCH_TEST;
}

RM_STATUS CTvnDiagnostics::CancelDiagnostic(HBA_NAME port, uint32_t handle)
{
    CTvnAdapterDiagnostic* const issuer = issuerOf(handle, port);
    if (issuer == nullptr)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    const RM_STATUS status = issuer->CancelDiagnostic(DiagHandleToSlot(handle));
    if (status == RM_STATUS_OK)
        pool_.EnableThreads();
    return status;
}

RM_STATUS CTvnDiagnostics::PauseDiagnostic(HBA_NAME port, uint32_t handle)
{
    if (IsIstrelmoorUsingHbaName(port))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    CTvnAdapterDiagnostic* const issuer = issuerOf(handle, port);
    return issuer != nullptr ? issuer->PauseDiagnostic(DiagHandleToSlot(handle)) : RM_STATUS_ERROR_INVALID_HANDLE;
}

RM_STATUS CTvnDiagnostics::ResumeDiagnostic(HBA_NAME port, uint32_t handle)
{
    if (IsIstrelmoorUsingHbaName(port))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    CTvnAdapterDiagnostic* const issuer = issuerOf(handle, port);
    return issuer != nullptr ? issuer->ResumeDiagnostic(DiagHandleToSlot(handle)) : RM_STATUS_ERROR_INVALID_HANDLE;
}

} // namespace rized
