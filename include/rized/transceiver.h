/* What a port's optical transceiver tells about itself (SFF-8472). */
#ifndef RIZED_TRANSCEIVER_H
#define RIZED_TRANSCEIVER_H

#include <rized/types.h>

/** The size of the serial ID page A0 and of the diagnostics page A2. */
#define RM_SFF_PAGE_SIZE 256

/** The decoded pages. Each group of fields holds only when its flag is 1. */
typedef struct LmsdInfo {
    uint8_t A0Valid;          /**< Identifier to Wavelength */
    uint8_t DiagnosticsValid; /**< Temperature to RxPower */
    uint8_t VendorValid;      /**< VendorOui to DateCode */
    uint8_t reserved1;
    uint8_t Identifier;
    uint8_t ExtIdentifier;
    uint8_t Connector;
    uint8_t reserved2;
    uint16_t Wavelength; /**< nanometres */
    uint16_t reserved3;
    float Temperature;   /**< degrees Celsius */
    float Vcc;           /**< volts */
    float TxBiasCurrent; /**< milliamperes */
    float TxPower;       /**< milliwatts */
    float RxPower;       /**< milliwatts */
    uint8_t VendorOui[3];
    uint8_t reserved4;
    char VendorName[17];
    uint8_t reserved5;
    char VendorPN[17];
    uint8_t reserved6;
    char VendorRev[5];
    uint8_t reserved7;
    char VendorSN[17];
    uint8_t reserved8;
    char DateCode[9];
} LmsdInfo;
RIZED_ASSERT_OFFSET(LmsdInfo, Wavelength, 8);
RIZED_ASSERT_OFFSET(LmsdInfo, Temperature, 12);
RIZED_ASSERT_OFFSET(LmsdInfo, VendorOui, 32);
RIZED_ASSERT_OFFSET(LmsdInfo, VendorName, 36);
RIZED_ASSERT_OFFSET(LmsdInfo, DateCode, 96);
RIZED_ASSERT_SIZE(LmsdInfo, 108);

#define RM_SFF_DATA_VERSION 1

/** Both pages, with their 16-bit fields in host order, and what they say. The reserved bytes are left alone. */
typedef struct SffData {
    uint32_t version; /**< set to RM_SFF_DATA_VERSION */
    uint8_t reserved1[4];
    uint8_t pageA0[RM_SFF_PAGE_SIZE]; /**< a converged port fills only the first half of each page */
    uint8_t reserved2[32];
    uint8_t pageA2[RM_SFF_PAGE_SIZE];
    uint8_t reserved3[32];
    LmsdInfo info;
    uint8_t reserved4[256];
} SffData;
RIZED_ASSERT_OFFSET(SffData, pageA0, 8);
RIZED_ASSERT_OFFSET(SffData, pageA2, 296);
RIZED_ASSERT_OFFSET(SffData, info, 584);
RIZED_ASSERT_SIZE(SffData, 948);

#endif
