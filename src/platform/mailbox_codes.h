// The numbers of the adapters' mailbox protocol: commands, statuses, and the values that their fields take.
#pragma once

#include <cstdint>

namespace rized {

// Commands (byte 2 of a block).
inline constexpr uint8_t MBX_LOAD_FLASH = 0x01;
inline constexpr uint8_t MBX_READ_NV = 0x02;
inline constexpr uint8_t MBX_WRITE_NV = 0x03;
inline constexpr uint8_t MBX_INIT_LINK = 0x05;
inline constexpr uint8_t MBX_DOWN_LINK = 0x06;
inline constexpr uint8_t MBX_CONFIG_LINK = 0x07;
inline constexpr uint8_t MBX_PART_JXIM = 0x08;
inline constexpr uint8_t MBX_CONFIG_RING = 0x09;
inline constexpr uint8_t MBX_RESET_RING = 0x0A;
inline constexpr uint8_t MBX_READ_CONFIG = 0x0B;
inline constexpr uint8_t MBX_READ_RCONFIG = 0x0C;
inline constexpr uint8_t MBX_READ_STATUS = 0x0E;
inline constexpr uint8_t MBX_READ_XRI = 0x10;
inline constexpr uint8_t MBX_READ_REV = 0x11;
inline constexpr uint8_t MBX_READ_LINK_STATUS = 0x12;
inline constexpr uint8_t MBX_DUMP = 0x17;
inline constexpr uint8_t MBX_RESTART = 0x1A;
inline constexpr uint8_t MBX_UPDATE_CFG = 0x1B;
inline constexpr uint8_t MBX_DOWNLOAD = 0x1C;
inline constexpr uint8_t MBX_DELETE_LOAD_ENTRY = 0x1D;
inline constexpr uint8_t MBX_BEACON = 0x2A;
inline constexpr uint8_t MBX_WRITE_VOLATILE = 0x32;
inline constexpr uint8_t MBX_READ_FRU_VPD = 0x35;
inline constexpr uint8_t MBX_READ_EVENT_LOG_STATUS = 0x37;
inline constexpr uint8_t MBX_READ_EVENT_LOG = 0x38;
inline constexpr uint8_t MBX_LOAD_AREA = 0x81;
inline constexpr uint8_t MBX_PCI_LOOPBACK = 0x84;
inline constexpr uint8_t MBX_READ_TOPOLOGY = 0x95;
inline constexpr uint8_t MBX_ULA = 0x98;
inline constexpr uint8_t MBX_JXI_CONFIG = 0x9B;
inline constexpr uint8_t MBX_LOAD_EXP_ROM = 0x9C;
inline constexpr uint8_t MBX_SECURITY = 0xF9;

// Flags (byte 3 of a block).
inline constexpr uint8_t MAILBOX_FLAG_OWNER = 0x1;
inline constexpr uint8_t MAILBOX_FLAG_MEMORY_DUMP = 0x2;

// Statuses (bytes 0-1 of a block). The driver sets 0xFA-0xFF, the adapter all others.
inline constexpr uint16_t MAILBOX_STATUS_SUCCESS = 0;
inline constexpr uint16_t MAILBOX_STATUS_FAILURE = 0x01;
inline constexpr uint16_t MAILBOX_STATUS_UNKNOWN_COMMAND = 0x12;
inline constexpr uint16_t MAILBOX_STATUS_UNSUPPORTED_DUMP = 0xE0;
inline constexpr uint16_t MAILBOX_STATUS_FLASH_FULL = 0xF1;
inline constexpr uint16_t MAILBOX_STATUS_OVERHEAT = 0xFA;
inline constexpr uint16_t MAILBOX_STATUS_DRIVER_ERROR = 0xFC;
inline constexpr uint16_t MAILBOX_STATUS_BUSY_RETRY = 0xFD;
inline constexpr uint16_t MAILBOX_STATUS_TIMEOUT = 0xFE;
inline constexpr uint16_t MAILBOX_STATUS_DRIVER_BUSY = 0xFF;
inline constexpr uint16_t MAILBOX_STATUS_NOT_AUTHENTICATED = 0xF01;
inline constexpr uint16_t MAILBOX_STATUS_NO_SECURITY = 0xF06;
inline constexpr uint16_t MAILBOX_STATUS_BAD_SIGNATURE = 0xF0B;
inline constexpr uint16_t MAILBOX_STATUS_CONFIG_FAILED = 0x4001; // the JXI_CONFIG header says why
inline constexpr uint16_t MAILBOX_STATUS_NOT_INITIALIZED = 0xFFF7;
inline constexpr uint16_t MAILBOX_STATUS_REGION_EMPTY = 0xFFFD;

// Dump types (bits 3-0 of word 1 of MBX_DUMP).
inline constexpr uint32_t kDumpMemory = 1;
inline constexpr uint32_t kDumpRegion = 2;
inline constexpr uint32_t kDumpTransceiver = 3;
inline constexpr uint32_t kDumpTemperature = 4;

/// What a temperature dump names in place of a region.
inline constexpr uint16_t kTemperatureSensor = 0x1040;

// Update types (bits 3-0 of word 1 of MBX_UPDATE_CFG).
inline constexpr uint32_t kUpdateInitialize = 1;
inline constexpr uint32_t kUpdateWrite = 2;
inline constexpr uint32_t kUpdateCleanUp = 3;
inline constexpr uint32_t kUpdateCleanUpJxi4 = 4;

/// Word 3 of a refused region write when the region does not exist.
inline constexpr uint32_t kUpdateNoSuchRegion = 0xFFFFFFF5;

// The adapter refuses these commands without their guard, so that a stray block cannot change flash.
inline constexpr uint32_t kUlaGuard = 0x6D2B91C7;     // word 1 of MBX_ULA
inline constexpr uint32_t kFlashLoadGuard = 0x5E83A6; // bits 31-8 of word 1 of an MBX_LOAD_FLASH that wipes a region

// JXI_CONFIG subsystems and their opcodes.
inline constexpr uint8_t JXI_SUBSYSTEM_COMMON = 0x01;
inline constexpr uint8_t COMMON_GET_FW_VERSION = 0x23;
inline constexpr uint8_t COMMON_GET_PORT_NUMBER = 0x3A;
inline constexpr uint8_t COMMON_GET_BOOT_CONFIG = 0x42;
inline constexpr uint8_t COMMON_SET_BOOT_CONFIG = 0x43;
inline constexpr uint8_t COMMON_SET_BEACON = 0x45;
inline constexpr uint8_t COMMON_GET_BEACON = 0x46;
inline constexpr uint8_t COMMON_GET_PORT_NAME = 0x4D;
inline constexpr uint8_t COMMON_GET_VPD_DATA = 0x5B;
inline constexpr uint8_t COMMON_GET_PHY_CONFIG = 0x66;
inline constexpr uint8_t COMMON_GET_CNTL_ADDL_ATTRIBUTES = 0x79;
inline constexpr uint8_t COMMON_READ_OBJECT = 0xAB;
inline constexpr uint8_t COMMON_WRITE_OBJECT = 0xAC;
inline constexpr uint8_t COMMON_READ_OBJECT_LIST = 0xAD;
inline constexpr uint8_t COMMON_DELETE_OBJECT = 0xAE;
inline constexpr uint8_t COMMON_SET_FEATURES = 0xBF;

inline constexpr uint8_t JXI_SUBSYSTEM_VENDOR = 0x13;
inline constexpr uint8_t VENDOR_READ_FRU_EEPROM = 0x03;

// Status and additional status of a JXI_CONFIG answer.
inline constexpr uint8_t JXI_STATUS_SUCCESS = 0;
inline constexpr uint8_t JXI_STATUS_FAILED = 1;
inline constexpr uint8_t JXI_STATUS_ILLEGAL_REQUEST = 2;
inline constexpr uint8_t JXI_STATUS_ILLEGAL_FIELD = 3;
inline constexpr uint8_t JXI_ADDITIONAL_NO_CHANGE = 0x67;
inline constexpr uint8_t JXI_ADDITIONAL_NO_SUCH_OBJECT = 0xA0;

} // namespace rized
