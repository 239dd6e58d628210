/*
 * Adapter tests. A call queues its test and gives a handle at once; LRM_DiagGetResults then tells how it is going.
 * Each port runs its tests one after another, holding its semaphore, and up to eight ports run at the same time.
 *
 * Queueing can answer RM_STATUS_ERROR_TARGET_MODE, RM_STATUS_ERROR_COMMAND_UNSUPPORTED (the port does not have this
 * test, or takes no pattern or no endless run), RM_STATUS_ERROR_NOT_TAVRIN_PORT, and RM_STATUS_ERROR_DIAG_NOT_AVAILABLE
 * (the port takes no tests, or 32 of its tests are unfinished). A null `handle` gives RM_STATUS_ERROR_ARG before any of
 * them.
 *
 * A test of `cycles` rounds ends at the first bad one unless `stopOnError` is 0. With `infinite` and more than 100,000
 * cycles it runs until it is cancelled. The first eight characters of `pattern`, which may be null, fill its data.
 */
#ifndef RIZED_DIAGNOSTICS_H
#define RIZED_DIAGNOSTICS_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/** The kind of a test. Kinds 8 to 13 run only on converged adapters. */
typedef uint32_t RM_DIAG_TEST;
enum {
    RM_DIAG_TEST_POST = 1,
    RM_DIAG_TEST_INTERNAL_LOOPBACK = 2, /**< Also what every loopback on a Fibre Channel adapter reports. */
    RM_DIAG_TEST_PCI_LOOPBACK = 3,
    RM_DIAG_TEST_ECHO = 4,
    RM_DIAG_TEST_HOST_TO_DDR_DMA = 8,
    RM_DIAG_TEST_MAC_LOOPBACK = 9,
    RM_DIAG_TEST_PHY_LOOPBACK = 10,
    RM_DIAG_TEST_EXTERNAL_LOOPBACK = 11,
    RM_DIAG_TEST_MDIO = 12,
    RM_DIAG_TEST_TDR = 13,
    RM_DIAG_TEST_FW_DOWNLOAD = 14
};

/** How far a test has come. */
typedef uint32_t RM_DIAG_STATE;
enum {
    RM_DIAG_STATE_QUEUED = 1,
    RM_DIAG_STATE_RUNNING = 2,
    RM_DIAG_STATE_PAUSED = 3,
    RM_DIAG_STATE_CANCELING = 4, /**< The test stops at its next cycle boundary. */
    RM_DIAG_STATE_CANCELED = 5,
    RM_DIAG_STATE_COMPLETE = 6
};

/** The outcome of a test. */
typedef uint32_t RM_DIAG_STATUS;
enum {
    RM_DIAG_STATUS_PASSED = 0, /**< Or nothing recorded yet. */
    RM_DIAG_STATUS_FAILED = 1,
    RM_DIAG_STATUS_ERROR_LINK_DOWN = 2,
    RM_DIAG_STATUS_ERROR_TIMEOUT = 4,
    RM_DIAG_STATUS_ERROR_TRANSMIT = 5,
    RM_DIAG_STATUS_ERROR_RECEIVE = 6, /**< Nothing came back, or other data than were sent. */
    RM_DIAG_STATUS_ERROR_MAILBOX = 7,
    RM_DIAG_STATUS_ERROR_ECHO_NOT_SUPPORTED = 8,
    RM_DIAG_STATUS_ERROR_ECHO_FAILED = 9,
    RM_DIAG_STATUS_ECHO_TARGET_UNREACHABLE = 10,
    RM_DIAG_STATUS_ERROR_OVER_TEMPERATURE = 11,
    RM_DIAG_STATUS_ERROR_LOOPBACK_3 = 12, /**< 12 to 16: the driver's loopback results 3, 4, 5, 7 and 8. */
    RM_DIAG_STATUS_ERROR_LOOPBACK_4 = 13,
    RM_DIAG_STATUS_ERROR_LOOPBACK_5 = 14,
    RM_DIAG_STATUS_ERROR_LOOPBACK_7 = 15,
    RM_DIAG_STATUS_ERROR_LOOPBACK_8 = 16,
    RM_DIAG_STATUS_ERROR_DRIVER_BUSY = 17,
    RM_DIAG_STATUS_ERROR_RESET_UNSUPPORTED = 18, /**< 18 and 19: of a reset that was to bring loopback mode about. */
    RM_DIAG_STATUS_ERROR_RESET_OVER_TEMPERATURE = 19,
    RM_DIAG_STATUS_NOT_AVAILABLE = 20, /**< The adapter does not run this kind of test. */
    RM_DIAG_STATUS_MDIO_NOT_COMPLETED = 21,
    RM_DIAG_STATUS_MDIO_FAILED = 22,
    RM_DIAG_STATUS_ECHO_INVALID_DATA = 24
};

/** The progress and result of one test. A cable test keeps its _RM_TDR_RESULTS in the 20 bytes from AddlErrInfo on. */
typedef struct rm_diag_results {
    RM_DIAG_TEST DiagTest;
    RM_DIAG_STATE DiagState;
    uint32_t NumCycles;     /**< Cycles requested. */
    uint32_t ComplCycles;   /**< Cycles performed so far. */
    uint32_t TimeToExecute; /**< Milliseconds; written when the run ends. */
    RM_DIAG_STATUS DiagStatus;
    uint32_t AddlErrInfo; /**< A firmware download puts its RM_STATUS here. */
    uint32_t CycleErrors;
    uint32_t XmitErrors;
    uint32_t RecvErrors;
    uint32_t DataMiscompares;
    uint32_t Reserved;
} rm_diag_results;
RIZED_ASSERT_OFFSET(rm_diag_results, DiagStatus, 20);
RIZED_ASSERT_OFFSET(rm_diag_results, AddlErrInfo, 24);
RIZED_ASSERT_OFFSET(rm_diag_results, DataMiscompares, 40);
RIZED_ASSERT_SIZE(rm_diag_results, 48);

/** The result of the cable test of a 10GBASE-T port, for the wire pairs A to D. */
typedef struct _RM_TDR_RESULTS {
    uint8_t PairResult[4];
    uint32_t PairLengthEstimation[4];
} _RM_TDR_RESULTS;
RIZED_ASSERT_OFFSET(_RM_TDR_RESULTS, PairLengthEstimation, 4);
RIZED_ASSERT_SIZE(_RM_TDR_RESULTS, 20);

/** The state of a port's locator light. */
typedef uint32_t RM_BEACON_STATE;
enum { RM_BEACON_STATE_UNKNOWN = 1, RM_BEACON_STATE_OFF = 2, RM_BEACON_STATE_ON = 3 };

/** Where a loopback test turns its data round. The last three are for converged adapters. */
typedef uint32_t RM_DIAG_LB_TYPE;
enum {
    RM_DIAG_LB_EXTERNAL = 0,
    RM_DIAG_LB_INTERNAL = 1,
    RM_DIAG_LB_DDR_DMA = 2,
    RM_DIAG_LB_MAC = 3,
    RM_DIAG_LB_PHY = 4
};

/** Queues the power-on self-test, which takes the port off line and resets it. */
RIZED_API RM_STATUS LRM_DiagRunPOST(HBA_NAME port, uint32_t* handle);

/** Queues an internal loopback test, or an external one when `internal` is 0. The link is down meanwhile. */
RIZED_API RM_STATUS LRM_DiagLoopBackTest(HBA_NAME port, uint8_t internal, uint32_t cycles, uint8_t stopOnError,
                                         uint32_t* handle);

/** The same, with an endless run and a pattern. */
RIZED_API RM_STATUS LRM_DiagLoopBackTestV2(HBA_NAME port, uint8_t internal, uint32_t cycles, uint8_t stopOnError,
                                           uint32_t* handle, uint8_t infinite, const char* pattern);

/** The same, with the kinds of the converged adapters. */
RIZED_API RM_STATUS LRM_DiagLoopBackTestV3(HBA_NAME port, RM_DIAG_LB_TYPE kind, uint32_t cycles, uint8_t stopOnError,
                                           uint32_t* handle, uint8_t infinite, const char* pattern);

/** Queues a test that has the adapter copy data across the PCI bus. */
RIZED_API RM_STATUS LRM_DiagPciLoopBackTest(HBA_NAME port, uint32_t cycles, uint8_t stopOnError, uint32_t* handle);

/** The same, with an endless run and a pattern. The port must allow endless runs even when none is asked for. */
RIZED_API RM_STATUS LRM_DiagPciLoopBackTestV2(HBA_NAME port, uint32_t cycles, uint8_t stopOnError, uint32_t* handle,
                                              uint8_t infinite, const char* pattern);

/** Queues a test that sends ECHO requests to another port. DiagStatus shows the last cycle. */
RIZED_API RM_STATUS LRM_DiagEchoTest(HBA_NAME port, HBA_NAME target, uint32_t cycles, uint8_t stopOnError,
                                     uint32_t* handle);

/** The same, with an endless run and a pattern. The port must allow endless runs even when none is asked for. */
RIZED_API RM_STATUS LRM_DiagEchoTestV2(HBA_NAME port, HBA_NAME target, uint32_t cycles, uint8_t stopOnError,
                                       uint32_t* handle, uint8_t infinite, const char* pattern);

/** Queues the self-test of a 10GBASE-T port's PHY. */
RIZED_API RM_STATUS LRM_DiagMDIOSelfTest(HBA_NAME port, uint32_t* handle);

/** Queues the cable test of a 10GBASE-T port. Its findings come with the results; `unused` may be null. */
RIZED_API RM_STATUS LRM_DiagRunTDR(HBA_NAME port, uint32_t* handle, _RM_TDR_RESULTS* unused);

/**
 * Copies a test's record without waiting: RM_STATUS_DIAG_IN_PROGRESS while it is queued or running, then RM_STATUS_OK,
 * also while a cancel is taking effect. RM_STATUS_ERROR_DIAG_NO_SUCH_TEST for a handle that the port did not give. The
 * record lasts until about 32 more tests of the port are queued; the handle then names a newer test. A null record
 * gives RM_STATUS_ERROR_ARG.
 */
RIZED_API RM_STATUS LRM_DiagGetResults(HBA_NAME port, uint32_t handle, rm_diag_results* results);

/**
 * Drops a queued test, or has a running one stop after its current cycle; it does not wait for that. Also
 * RM_STATUS_ERROR_INVALID_HANDLE, RM_STATUS_ERROR_DIAG_NO_SUCH_TEST, and RM_STATUS_ERROR for a download that has begun.
 */
RIZED_API RM_STATUS LRM_DiagCancelDiagnostic(HBA_NAME port, uint32_t handle);

RIZED_END_DECLS

#endif
