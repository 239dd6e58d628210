/* Adapter diagnostics: tests that run by handle, their results, and the locator beacon. */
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
    RM_DIAG_STATUS_ERROR_DRIVER_BUSY = 17,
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

RIZED_END_DECLS

#endif
