/* The maintenance command that prints raw adapter data for a service engineer. */
#ifndef RIZED_ADAPTER_DUMP_H
#define RIZED_ADAPTER_DUMP_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/* Commands of LRM_SecretCommand. */
#define RM_SECRET_DUMP_ITEM 1U    /**< one item, chosen by the dump type */
#define RM_SECRET_DUMP_REGIONS 2U /**< configuration regions 0 to 32; the other arguments are not used */

/* Dump types of RM_SECRET_DUMP_ITEM. */
#define RM_SECRET_DUMP_MEMORY 1U      /**< adapter memory from the address `where` */
#define RM_SECRET_DUMP_REGION 2U      /**< the configuration region numbered `where` */
#define RM_SECRET_DUMP_TRANSCEIVER 3U /**< the transceiver's pages and their decoded values */

/**
 * Prints raw data of the port's adapter on standard output. Nothing is changed on the adapter. `words` is the number
 * of 32-bit words wanted, of which at most 256 are read.
 *
 * Waits for the adapter's answers, but takes no port lock.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_PARAMETER_VALUE for an unknown command; RM_STATUS_ERROR_NOT_SUPPORTED for an
 *         unknown dump type; RM_STATUS_ERROR when the item cannot be read. RM_SECRET_DUMP_REGIONS passes over
 *         regions that cannot be read and returns the status of the last one.
 */
RIZED_API RM_STATUS LRM_SecretCommand(HBA_NAME port, uint32_t command, uint32_t dumpType, uint32_t where,
                                      uint32_t words);

RIZED_END_DECLS

#endif
