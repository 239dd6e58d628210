/* A function's PCI configuration space, with each capability at a fixed place. */
#ifndef RIZED_PCI_H
#define RIZED_PCI_H

#include <rized/types.h>

/** Dwords of configuration space in host order. A capability that the function lacks is zero. */
typedef struct PcieConfigRecord {
    uint32_t header[16];
    uint32_t deviceSpecific; /**< the dword at 0x40, on Mavrel and Orvela adapters */
    uint32_t reserved1[5];
    uint32_t powerManagement[2];
    uint32_t msi[6];
    uint32_t msiX[3];
    uint32_t vpd[2];
    uint32_t reserved2[2];
    uint32_t pciExpress[15];
    uint32_t reserved3[12];
    /* From here on the record is written only when the extended configuration space was read. */
    uint32_t advancedErrorReporting[11];
    uint32_t powerBudgeting[3];
    uint32_t reserved4;
} PcieConfigRecord;
RIZED_ASSERT_OFFSET(PcieConfigRecord, powerManagement, 88);
RIZED_ASSERT_OFFSET(PcieConfigRecord, msiX, 120);
RIZED_ASSERT_OFFSET(PcieConfigRecord, pciExpress, 148);
RIZED_ASSERT_OFFSET(PcieConfigRecord, advancedErrorReporting, 256);
RIZED_ASSERT_OFFSET(PcieConfigRecord, powerBudgeting, 300);
RIZED_ASSERT_SIZE(PcieConfigRecord, 316);

#endif
