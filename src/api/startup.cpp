// Starting and stopping the library. The caller keeps these two apart from every other call, so nothing is locked.
#include "frame/adapter_table.h"
#include "frame/board_map.h"
#include "frame/guarded.h"
#include "frame/host_config.h"
#include "frame/log.h"
#include "frame/operating_system.h"
#include "frame/port_semaphores.h"
#include "frame/repository.h"
#include "remote/ct/transaction_id.h"

#include <rized/library.h>

#include <hbaapi.h>

using namespace rized;

namespace {

int gLglobalUseCount = 0;
bool hbaApiLoaded = false;

// The HBA API stays loaded after the last LRM_ExitLib, and it would refuse a second load.
RM_STATUS loadHbaApi()
{
    hbaApiLoaded = hbaApiLoaded || HBA_LoadLibrary() != HBA_STATUS_ERROR;
    if (hbaApiLoaded)
        return RM_STATUS_OK;
    rm_printf("\nLRM_InitLib: Error loading HbaApi");
    return RM_STATUS_ERROR;
}

RM_STATUS start()
{
    if (getRepository(clientRepository) != RM_STATUS_OK) {
        rm_printf("\nLRM_InitLib: Error calling getRepository");
        return RM_STATUS_ERROR;
    }

    // Without the HBA API the converged functions and the mailboxes still work.
    const RM_STATUS status = loadHbaApi();
    TvnInitBoardMap(readAdapterTable());

    loadOptions();
    OpenLogFile();
    trace(Log::Always, " (RiZed.DLL)");

    createHbaSemaphore();
    resetTransactionId();
    gLglobalUseCount = 1;
    return status;
}

} // namespace

RM_STATUS LRM_InitLib()
{
    if (!IsPrivilegedUser())
        return RM_STATUS_ERROR_NOT_PRIVILEGED;
    if (gLglobalUseCount == 0)
        return guarded(start);
    ++gLglobalUseCount;
    return RM_STATUS_OK;
}

RM_STATUS LRM_ExitLib()
{
    if (gLglobalUseCount > 0 && --gLglobalUseCount == 0)
        closeHbaSemaphore();
    return RM_STATUS_OK;
}
