/* The codes of the records in an attribute block; <rized/attributes.h> describes the block.
 *
 * Each comment begins with the kind of the value: text, u32, u64, or a number of raw bytes. Where
 * it names kinds of port, only their blocks carry the record. "Converged" stands for the NIC, iSCSI
 * and FCoE functions of a converged adapter. */
#ifndef RIZED_ATTRIBUTE_IDS_H
#define RIZED_ATTRIBUTE_IDS_H

#include <stdint.h>

typedef uint16_t AttrId;

/* The server block. */
enum {
    RM_ATTR_SERVER_HOST_NAME = 0x101,       /* text: the host's node name */
    RM_ATTR_SERVER_FIRMWARE_DIR = 0x102,    /* text: the firmware repository */
    RM_ATTR_SERVER_REPOSITORY_DIR = 0x103,  /* text: the same directory */
    RM_ATTR_SERVER_LIBRARY_VERSION = 0x104, /* text: four numbers joined by dots */
    RM_ATTR_SERVER_OS_CODE = 0x106,         /* u32: 0x40000 for Linux */
    RM_ATTR_SERVER_OS_VERSION = 0x108,      /* text: system, distribution and release */
    RM_ATTR_SERVER_PORT_COUNT = 0x10A       /* u32: local ports and converged functions */
};

/* The adapter block. The discovery block carries some of these too. */
enum {
    RM_ATTR_HOST_NAME = 0x201,                    /* text: the host's node name */
    RM_ATTR_MANUFACTURER = 0x202,                 /* text */
    RM_ATTR_SERIAL_NUMBER = 0x203,                /* text */
    RM_ATTR_MODEL = 0x204,                        /* text */
    RM_ATTR_MODEL_DESCRIPTION = 0x205,            /* text */
    RM_ATTR_NODE_WWN = 0x206,                     /* 8 bytes: FC, FCoE */
    RM_ATTR_NODE_SYMBOLIC_NAME = 0x207,           /* text: FC, FCoE */
    RM_ATTR_HARDWARE_VERSION = 0x208,             /* text */
    RM_ATTR_OPTION_ROM_VERSION = 0x209,           /* text: the boot code */
    RM_ATTR_FIRMWARE_VERSION = 0x20A,             /* text: the running firmware */
    RM_ATTR_VENDOR_ID = 0x20B,                    /* u32: PCI */
    RM_ATTR_NUMBER_OF_PORTS = 0x20C,              /* u32: for NIC and iSCSI, functions of that kind */
    RM_ATTR_DRIVER_NAME = 0x20D,                  /* text */
    RM_ATTR_DEVICE_ID = 0x20E,                    /* u32: PCI */
    RM_ATTR_ADAPTER_FAMILY = 0x20F,               /* u32: for a converged function, its device id */
    RM_ATTR_ACTIVE_FIRMWARE = 0x210,              /* text: its version; on JXI-2/3 its kind */
    RM_ATTR_JXI1_FIRMWARE_VERSION = 0x211,        /* text: JXI-2/3 adapters */
    RM_ATTR_JXI2_FIRMWARE_VERSION = 0x212,        /* text: JXI-2/3 adapters */
    RM_ATTR_IEEE_ADDRESS = 0x213,                 /* 8 bytes: the address and two zeros */
    RM_ATTR_BOOT_STATE = 0x214,                   /* u32: 0 disabled, 1 enabled, 2 no boot code */
    RM_ATTR_DRIVER_VERSION = 0x215,               /* text */
    RM_ATTR_BOOT_BIOS_VERSION = 0x216,            /* text */
    RM_ATTR_FABRIC_NAME = 0x217,                  /* 8 bytes: FC, FCoE */
    RM_ATTR_VPD_MODEL = 0x219,                    /* text: VPD keyword V2 */
    RM_ATTR_DIAG_VERSION = 0x220,                 /* u32: present when diagnostics are available */
    RM_ATTR_OPERATIONAL_FIRMWARE_VERSION = 0x221, /* text: JXI-2/3 adapters */
    RM_ATTR_KERNEL_VERSION = 0x222,               /* text: the post kernel of a JXI-2/3 adapter */
    RM_ATTR_VPD_PROGRAM_TYPES = 0x223,            /* text: VPD keyword V3 */
    RM_ATTR_JXI3_FIRMWARE_VERSION = 0x224,        /* text: JXI-2/3 adapters */
    RM_ATTR_JXI_LEVEL = 0x225,                    /* u32: the host-interface level in use */
    RM_ATTR_DRIVER_FEATURES = 0x226,              /* u64: the driver's feature bits */
    RM_ATTR_TEMPERATURE = 0x227,                  /* u32: see RM_TEMPERATURE_* */
    RM_ATTR_ADAPTER_BLOCK_MARK = 0x228,           /* u32: always 3 */
    RM_ATTR_VPD_PORT_NUMBER = 0x229,              /* text: decimal */
    RM_ATTR_TARGET_MODE = 0x22A,                  /* u32: 1 for a port in target mode */
    RM_ATTR_PCI_BUS = 0x22B,                      /* u32 */
    RM_ATTR_PROTOCOL = 0x22C,                     /* u32: an RM_PROTOCOL_* value */
    RM_ATTR_SUBSYSTEM_ID = 0x22D,                 /* u32: PCI */
    RM_ATTR_INSTANCE = 0x22E,                     /* u32: a converged function's instance number */
    RM_ATTR_PHYSICAL_PORT = 0x22F,                /* u32: the port that carries the function */
    RM_ATTR_PCI_FUNCTION = 0x230,                 /* u32 */
    RM_ATTR_SUBSYSTEM_VENDOR_ID = 0x231,          /* u32: PCI */
    RM_ATTR_FIRMWARE_STATUS = 0x232,          /* u32: 1 ready, 3 working, 4 degraded, 5 critical, 6 failed, 2 other */
    RM_ATTR_SP_FIRMWARE_VERSION = 0x233,      /* text: the service processor of a JXI-4 adapter */
    RM_ATTR_SP_FIRMWARE_NAME = 0x234,         /* text */
    RM_ATTR_ULP_FIRMWARE_VERSION = 0x235,     /* text: the protocol firmware of a JXI-4 adapter */
    RM_ATTR_ULP_FIRMWARE_NAME = 0x236,        /* text */
    RM_ATTR_PORT_CONTROLLER_NAME = 0x237,     /* text: NIC */
    RM_ATTR_CONTROLLER_TYPE = 0x238,          /* text: NIC */
    RM_ATTR_PROTOCOL_SUPPORTED = 0x239,       /* text: NIC */
    RM_ATTR_MAX_SUPPORTED_CONTROLLER = 0x23A, /* u32: NIC */
    RM_ATTR_MAC_ADDRESS = 0x23B,              /* 8 bytes: the current address and two zeros */
    RM_ATTR_IPL_FILE_NAME = 0x23C,            /* text: converged */
    RM_ATTR_NCSI_VERSION = 0x23D,             /* text: converged */
    RM_ATTR_FCOE_UNIVERSAL_BOOT_VERSION = 0x23E, /* text: converged */
    RM_ATTR_FCOE_X86_BIOS_VERSION = 0x23F,       /* text: converged */
    RM_ATTR_FCOE_EFI_VERSION = 0x240,            /* text: converged */
    RM_ATTR_FCOE_FCODE_VERSION = 0x241,          /* text: converged */
    RM_ATTR_UEFI_BIOS_VERSION = 0x242,           /* text: converged */
    RM_ATTR_UEFI_NIC_VERSION = 0x243,            /* text: converged */
    RM_ATTR_UEFI_FCODE_VERSION = 0x244,          /* text: converged */
    RM_ATTR_UEFI_ISCSI_VERSION = 0x245,          /* text: converged */
    RM_ATTR_PCIE_LINK_SPEED = 0x246,             /* text: converged */
    RM_ATTR_PCIE_BUS_WIDTH = 0x247,              /* text: converged */
    RM_ATTR_VNTAG_STATE = 0x248,                 /* u32: can be set, but is never reported */
    RM_ATTR_PHY_TYPE = 0x249,                    /* u32: an RM_PHY_TYPE_* value */
    RM_ATTR_PORT_LIST = 0x24A,                   /* text: the ids of the adapter's ports */
    RM_ATTR_UNIVERSAL_BOOT_VERSION = 0x24B,      /* text: JXI-4 FC; adapter block only */
    RM_ATTR_RUNNING_IN_VM = 0x24B,               /* u32: 1, or absent; discovery block only */
    RM_ATTR_X86_BOOT_VERSION = 0x24C,            /* text: JXI-4 FC */
    RM_ATTR_EFI_BOOT_VERSION = 0x24D,            /* text: JXI-4 FC */
    RM_ATTR_FCODE_BOOT_VERSION = 0x24E,          /* text: JXI-4 FC */
    RM_ATTR_FLASH_FIRMWARE_VERSION = 0x24F,      /* text: the firmware that the next start loads */
    RM_ATTR_NETWORK_BOOT_METHODS = 0x250,        /* text: NIC; those available */
    RM_ATTR_NETWORK_BOOT_METHOD = 0x251,         /* text: NIC; the one chosen */
    RM_ATTR_PCI_REVISION = 0x252                 /* u32 */
};

/* The port block. The discovery and port-state blocks carry some of these too. */
enum {
    RM_ATTR_PORT_NODE_WWN = 0x301,            /* 8 bytes: FC, FCoE */
    RM_ATTR_PORT_NAME = 0x302,                /* 8 bytes: the HBA_NAME, for FC and FCoE the WWPN */
    RM_ATTR_PORT_SYMBOLIC_NAME = 0x303,       /* text: FC, FCoE */
    RM_ATTR_PORT_FC_ID = 0x304,               /* u32: FC, FCoE */
    RM_ATTR_PORT_TYPE = 0x305,                /* u32: an HBA_PORTTYPE */
    RM_ATTR_PORT_STATE = 0x306,               /* u32: an HBA_PORTSTATE or RM_PORTSTATE_* value */
    RM_ATTR_CLASSES_OF_SERVICE = 0x307,       /* u32: FC, FCoE */
    RM_ATTR_SUPPORTED_FC4_TYPES = 0x308,      /* 32 bytes: FC, FCoE */
    RM_ATTR_ACTIVE_FC4_TYPES = 0x309,         /* 32 bytes: FC, FCoE */
    RM_ATTR_SUPPORTED_SPEED = 0x30A,          /* u32: HBA_PORTSPEED bits */
    RM_ATTR_PORT_SPEED = 0x30B,               /* u32: FC; an HBA_PORTSPEED */
    RM_ATTR_MAX_FRAME_SIZE = 0x30C,           /* u32: FC, FCoE */
    RM_ATTR_OS_DEVICE_NAME = 0x30D,           /* text: FC, FCoE */
    RM_ATTR_DISCOVERED_PORTS = 0x30E,         /* u32: FC, FCoE; how many */
    RM_ATTR_PORT_FABRIC_NAME = 0x30F,         /* 8 bytes: FC, FCoE */
    RM_ATTR_MAX_MTU = 0x310,                  /* u32: NIC, iSCSI */
    RM_ATTR_LINK_DOWN_TIMEOUT = 0x311,        /* u32: iSCSI */
    RM_ATTR_DEFAULT_EXTENDED_TIMEOUT = 0x312, /* u32: iSCSI */
    RM_ATTR_PORT_PROTOCOL = 0x320,            /* u32: an RM_PROTOCOL_* value */
    RM_ATTR_MAX_CDB_LENGTH = 0x321,           /* u32: iSCSI */
    RM_ATTR_PHYSICAL_PORT_STATE = 0x322,      /* u32: as RM_ATTR_PORT_STATE, of the whole port */
    RM_ATTR_INTERFACE_NAME = 0x323,           /* text: NIC */
    RM_ATTR_PERMANENT_MAC_TEXT = 0x324,       /* text: NIC, iSCSI */
    RM_ATTR_MTU = 0x325,                      /* u32: NIC */
    RM_ATTR_PROTOCOL_IF_TYPE = 0x326,         /* text: NIC */
    RM_ATTR_LINK_TECHNOLOGY = 0x327,          /* text: NIC */
    RM_ATTR_CAPABILITIES = 0x328,             /* text: NIC */
    RM_ATTR_ENABLED_CAPABILITIES = 0x329,     /* text: NIC */
    RM_ATTR_IP_ENDPOINT_NAME = 0x32A,         /* text: NIC */
    RM_ATTR_IP_PROTOCOL_IF_TYPE = 0x32B,      /* text: NIC */
    RM_ATTR_IPV4_ADDRESS = 0x32C,             /* text: NIC */
    RM_ATTR_SUBNET_MASK = 0x32D,              /* text: NIC */
    RM_ATTR_ADDRESS_ORIGIN = 0x32E,           /* text: NIC */
    RM_ATTR_SPEED_TEXT = 0x32F,               /* text: converged; the port's speed */
    RM_ATTR_MAX_BANDWIDTH = 0x330,            /* text: converged; the function's upper limit */
    RM_ATTR_CURRENT_MAC_TEXT = 0x331,         /* text: NIC, iSCSI */
    RM_ATTR_VNIC_ENABLED = 0x332,             /* u32: NIC, iSCSI */
    RM_ATTR_VNIC_NAME = 0x333,                /* text: only while vNIC is enabled */
    RM_ATTR_VNIC_OUTER_VLAN = 0x334,          /* u32: only while vNIC is enabled */
    RM_ATTR_VNIC_MIN_BANDWIDTH = 0x335,       /* text: only while vNIC is enabled */
    RM_ATTR_VNIC_MAX_BANDWIDTH = 0x336,       /* text: only while vNIC is enabled */
    RM_ATTR_PFC_THROTTLE = 0x337,             /* u32: FCoE; can be set */
    RM_ATTR_AUTONEG_STATUS = 0x338,           /* u32: 10GBASE-T */
    RM_ATTR_ADVERTISED_SPEEDS = 0x339,        /* u32: 10GBASE-T; bits 31, 30, 29: 100M, 1G, 10G */
    RM_ATTR_ESTIMATED_CABLE_LENGTH = 0x33A,   /* u32: 10GBASE-T */
    RM_ATTR_PHY_TEMPERATURE = 0x33B,          /* u32: 10GBASE-T */
    RM_ATTR_PAIR_A_SNR = 0x33C,               /* u32: 10GBASE-T; signal-to-noise ratio */
    RM_ATTR_PAIR_B_SNR = 0x33D,               /* u32: 10GBASE-T */
    RM_ATTR_PAIR_C_SNR = 0x33E,               /* u32: 10GBASE-T */
    RM_ATTR_PAIR_D_SNR = 0x33F,               /* u32: 10GBASE-T */
    RM_ATTR_TIME_SINCE_LINK = 0x340,          /* u64: 10GBASE-T */
    RM_ATTR_PAIR_A_MSE = 0x341,               /* u32: 10GBASE-T; average mean square error */
    RM_ATTR_PAIR_B_MSE = 0x342,               /* u32: 10GBASE-T */
    RM_ATTR_PAIR_C_MSE = 0x343,               /* u32: 10GBASE-T */
    RM_ATTR_PAIR_D_MSE = 0x344,               /* u32: 10GBASE-T */
    RM_ATTR_LDPC_FRAMES = 0x345,              /* u64: 10GBASE-T */
    RM_ATTR_PHY_CRC8_ERRORS = 0x346,          /* u64: 10GBASE-T */
    RM_ATTR_NVP = 0x347,                      /* u32: 10GBASE-T; velocity of propagation */
    RM_ATTR_AUTONEG_ABILITY = 0x348,          /* u32: 10GBASE-T */
    RM_ATTR_PARTNER_AUTONEG_ABILITY = 0x349,  /* u32: 10GBASE-T */
    RM_ATTR_PORT_STATUS_TEXT = 0x34A,         /* text: converged; "Not Available" */
    RM_ATTR_GATEWAY = 0x34B,                  /* text: NIC */
    RM_ATTR_IPV6_ADDRESS = 0x34C,             /* text: NIC */
    RM_ATTR_PHY_CONFIGURATION_ID = 0x34D,     /* text: 10GBASE-T */
    RM_ATTR_PHY_FIRMWARE_VERSION = 0x34E,     /* text: 10GBASE-T */
    RM_ATTR_AUTONEG_SPEEDS = 0x34F,           /* text: converged; those supported */
    RM_ATTR_FORCED_SPEEDS = 0x350,            /* text: converged; those supported */
    RM_ATTR_CONFIGURED_SPEED = 0x351,         /* text: converged */
    RM_ATTR_SPEED_MODE = 0x352,               /* u32: 1 default, 2 auto-negotiate, 3 force */
    RM_ATTR_DAC_CABLE_LENGTH = 0x353,         /* u32: 0xFFFFFFFF where it does not apply */
    RM_ATTR_INTERFACE_TYPE = 0x354,           /* u32: converged; the kind of connector */
    RM_ATTR_SRIOV_STATE = 0x355,              /* u32: NIC; can be set */
    RM_ATTR_ISCSI_BOOT_BIOS = 0x356,          /* u32: iSCSI; can be set */
    RM_ATTR_PHY_LINK_DOWN_REASON = 0x357,     /* u32: 10GBASE-T */
    RM_ATTR_MIN_BANDWIDTH = 0x358,            /* text: converged; the function's guarantee */
    RM_ATTR_IPV6_GATEWAY = 0x359,             /* text: NIC */
    RM_ATTR_FEC_STATE = 0x360,                /* u32: 0, 1, or 0xFFFFFFFF unknown; can be set */
    RM_ATTR_VEPA_STATE = 0x361                /* u32: NIC; can be set */
};

/* The statistics block. Every value is a u64. Codes 0x41A to 0x41F are not used. */
enum {
    RM_ATTR_STAT_SECONDS_SINCE_RESET = 0x401,         /* the age of the counters */
    RM_ATTR_STAT_ORIGINATED_EXCHANGES = 0x402,        /* exchanges that the port began */
    RM_ATTR_STAT_RESPONDED_EXCHANGES = 0x403,         /* exchanges that a peer began */
    RM_ATTR_STAT_TX_SEQUENCES = 0x404,                /* sequences sent */
    RM_ATTR_STAT_RX_SEQUENCES = 0x405,                /* sequences received */
    RM_ATTR_STAT_TX_FRAMES = 0x406,                   /* frames sent */
    RM_ATTR_STAT_RX_FRAMES = 0x407,                   /* frames received */
    RM_ATTR_STAT_TX_WORDS = 0x408,                    /* 4-byte words sent */
    RM_ATTR_STAT_RX_WORDS = 0x409,                    /* 4-byte words received */
    RM_ATTR_STAT_TX_KILOBYTES = 0x40A,                /* the words sent, in units of 1024 bytes */
    RM_ATTR_STAT_RX_KILOBYTES = 0x40B,                /* the words received, likewise */
    RM_ATTR_STAT_LIP_COUNT = 0x40C,                   /* loop initialisations */
    RM_ATTR_STAT_NOS_COUNT = 0x40D,                   /* not-operational sequences */
    RM_ATTR_STAT_ERROR_FRAMES = 0x40E,                /* frames received in error */
    RM_ATTR_STAT_DUMPED_FRAMES = 0x40F,               /* frames lost for lack of buffers */
    RM_ATTR_STAT_LINK_FAILURES = 0x410,               /* link failures */
    RM_ATTR_STAT_LOSS_OF_SYNC = 0x411,                /* losses of synchronisation */
    RM_ATTR_STAT_LOSS_OF_SIGNAL = 0x412,              /* losses of signal */
    RM_ATTR_STAT_PRIMITIVE_SEQUENCE_ERRORS = 0x413,   /* primitive sequence protocol errors */
    RM_ATTR_STAT_INVALID_TX_WORDS = 0x414,            /* invalid transmission words */
    RM_ATTR_STAT_INVALID_CRCS = 0x415,                /* frames with a wrong CRC */
    RM_ATTR_STAT_LINK_INFO = 0x416,                   /* the driver's link information word */
    RM_ATTR_STAT_ACTIVE_RPIS = 0x417,                 /* remote port logins in use */
    RM_ATTR_STAT_ACTIVE_XRIS = 0x418,                 /* exchanges in use */
    RM_ATTR_STAT_P_BSY_FRAMES = 0x419,                /* port-busy frames received */
    RM_ATTR_STAT_F_BSY_FRAMES = 0x420,                /* fabric-busy frames received */
    RM_ATTR_STAT_PRIMITIVE_SEQUENCE_TIMEOUTS = 0x421, /* primitive sequence time-outs */
    RM_ATTR_STAT_ELASTIC_BUFFER_OVERRUNS = 0x422,     /* elastic buffer overruns */
    RM_ATTR_STAT_ARBITRATION_TIMEOUTS = 0x423,        /* loop arbitration time-outs */
    RM_ATTR_STAT_MDI_PLL_EVENTS = 0x424,              /* 10GBASE-T */
    RM_ATTR_STAT_MDI_LINK_UP_TIME = 0x425,            /* 10GBASE-T */
    RM_ATTR_STAT_EMI_EVENTS = 0x426,                  /* 10GBASE-T */
    RM_ATTR_STAT_PHY_FRAMES = 0x427,                  /* 10GBASE-T */
    RM_ATTR_STAT_MDI_CRC8_ERRORS = 0x428              /* 10GBASE-T */
};

/* The LUN block. */
enum {
    RM_ATTR_LUN_INQUIRY = 0x601,        /* 255 bytes: standard INQUIRY data, zero-filled */
    RM_ATTR_LUN_CAPACITY = 0x602,       /* 16 bytes: as LRM_ScsiReadCapacity gives them */
    RM_ATTR_LUN_OS_DEVICE_NAME = 0x603, /* text */
    RM_ATTR_LUN_BLOCK_LENGTH = 0x604,   /* u32: bytes */
    RM_ATTR_LUN_LAST_BLOCK = 0x605      /* u64: the address of the last block */
};

/* The FDMI-numbered adapter block. Codes from 0x1001 on carry what FDMI has no number for; the
 * block also carries RM_ATTR_JXI3_FIRMWARE_VERSION. */
enum {
    RM_FDMI_HBA_NODE_WWN = 0x1,                        /* 8 bytes */
    RM_FDMI_HBA_MANUFACTURER = 0x2,                    /* text */
    RM_FDMI_HBA_SERIAL_NUMBER = 0x3,                   /* text */
    RM_FDMI_HBA_MODEL = 0x4,                           /* text */
    RM_FDMI_HBA_MODEL_DESCRIPTION = 0x5,               /* text */
    RM_FDMI_HBA_HARDWARE_VERSION = 0x6,                /* text */
    RM_FDMI_HBA_DRIVER_NAME = 0x7,                     /* text */
    RM_FDMI_HBA_OPTION_ROM_VERSION = 0x8,              /* text */
    RM_FDMI_HBA_FIRMWARE_VERSION = 0x9,                /* text */
    RM_FDMI_HBA_HOST_NAME = 0x1001,                    /* text */
    RM_FDMI_HBA_NODE_SYMBOLIC_NAME = 0x1002,           /* text */
    RM_FDMI_HBA_VENDOR_SPECIFIC_ID = 0x1003,           /* u32: low half of the byte-reversed id */
    RM_FDMI_HBA_NUMBER_OF_PORTS = 0x1004,              /* u32 */
    RM_FDMI_HBA_TABLE_VALUE = 0x1005,                  /* u32: from the driver's adapter table */
    RM_FDMI_HBA_ADAPTER_FAMILY = 0x1006,               /* u32 */
    RM_FDMI_HBA_FIRMWARE_KIND = 0x1007,                /* text */
    RM_FDMI_HBA_JXI1_FIRMWARE_VERSION = 0x1008,        /* text */
    RM_FDMI_HBA_JXI2_FIRMWARE_VERSION = 0x1009,        /* text */
    RM_FDMI_HBA_IEEE_ADDRESS = 0x100A,                 /* 8 bytes: the address and two zeros */
    RM_FDMI_HBA_BOOT_STATE = 0x100B,                   /* u32: as RM_ATTR_BOOT_STATE */
    RM_FDMI_HBA_DRIVER_VERSION = 0x100C,               /* text */
    RM_FDMI_HBA_BOOT_BIOS_VERSION = 0x100D,            /* text */
    RM_FDMI_HBA_FABRIC_NAME = 0x100E,                  /* 8 bytes */
    RM_FDMI_HBA_VPD_MODEL = 0x1010,                    /* text */
    RM_FDMI_HBA_DIAG_VERSION = 0x1011,                 /* u32 */
    RM_FDMI_HBA_OPERATIONAL_FIRMWARE_VERSION = 0x1012, /* text */
    RM_FDMI_HBA_KERNEL_VERSION = 0x1013,               /* text */
    RM_FDMI_HBA_VPD_PROGRAM_TYPES = 0x1014             /* text */
};

/* The FDMI-numbered port block. */
enum {
    RM_FDMI_PORT_SUPPORTED_FC4_TYPES = 0x1,   /* 32 bytes */
    RM_FDMI_PORT_SUPPORTED_SPEED = 0x2,       /* u32 */
    RM_FDMI_PORT_SPEED = 0x3,                 /* u32 */
    RM_FDMI_PORT_MAX_FRAME_SIZE = 0x4,        /* u32 */
    RM_FDMI_PORT_OS_DEVICE_NAME = 0x5,        /* text */
    RM_FDMI_PORT_NODE_WWN = 0x1001,           /* 8 bytes */
    RM_FDMI_PORT_PORT_WWN = 0x1002,           /* 8 bytes */
    RM_FDMI_PORT_SYMBOLIC_NAME = 0x1003,      /* text */
    RM_FDMI_PORT_FC_ID = 0x1004,              /* u32 */
    RM_FDMI_PORT_TYPE = 0x1005,               /* u32: an HBA_PORTTYPE */
    RM_FDMI_PORT_STATE = 0x1006,              /* u32: an HBA_PORTSTATE */
    RM_FDMI_PORT_CLASSES_OF_SERVICE = 0x1007, /* u32 */
    RM_FDMI_PORT_ACTIVE_FC4_TYPES = 0x1008,   /* 32 bytes */
    RM_FDMI_PORT_DISCOVERED_PORTS = 0x1009,   /* u32 */
    RM_FDMI_PORT_FABRIC_NAME = 0x100A         /* 8 bytes */
};

/* The FDMI-numbered statistics block. Every value is a u64. */
enum {
    RM_FDMI_STAT_SECONDS_SINCE_RESET = 0x1,          /* the age of the counters */
    RM_FDMI_STAT_ORIGINATED_EXCHANGES = 0x2,         /* exchanges that the port began */
    RM_FDMI_STAT_RESPONDED_EXCHANGES = 0x3,          /* exchanges that a peer began */
    RM_FDMI_STAT_TX_SEQUENCES = 0x4,                 /* sequences sent */
    RM_FDMI_STAT_RX_SEQUENCES = 0x5,                 /* sequences received */
    RM_FDMI_STAT_TX_FRAMES = 0x6,                    /* frames sent */
    RM_FDMI_STAT_RX_FRAMES = 0x7,                    /* frames received */
    RM_FDMI_STAT_TX_WORDS = 0x8,                     /* 4-byte words sent */
    RM_FDMI_STAT_RX_WORDS = 0x9,                     /* 4-byte words received */
    RM_FDMI_STAT_TX_KILOBYTES = 0xA,                 /* the words sent, in units of 1024 bytes */
    RM_FDMI_STAT_RX_KILOBYTES = 0xB,                 /* the words received, likewise */
    RM_FDMI_STAT_LIP_COUNT = 0xC,                    /* loop initialisations */
    RM_FDMI_STAT_NOS_COUNT = 0xD,                    /* not-operational sequences */
    RM_FDMI_STAT_ERROR_FRAMES = 0xE,                 /* frames received in error */
    RM_FDMI_STAT_DUMPED_FRAMES = 0xF,                /* frames lost for lack of buffers */
    RM_FDMI_STAT_LINK_FAILURES = 0x10,               /* link failures */
    RM_FDMI_STAT_LOSS_OF_SYNC = 0x11,                /* losses of synchronisation */
    RM_FDMI_STAT_LOSS_OF_SIGNAL = 0x12,              /* losses of signal */
    RM_FDMI_STAT_PRIMITIVE_SEQUENCE_ERRORS = 0x13,   /* primitive sequence protocol errors */
    RM_FDMI_STAT_INVALID_TX_WORDS = 0x14,            /* invalid transmission words */
    RM_FDMI_STAT_INVALID_CRCS = 0x15,                /* frames with a wrong CRC */
    RM_FDMI_STAT_LINK_INFO = 0x16,                   /* the driver's link information word */
    RM_FDMI_STAT_ACTIVE_RPIS = 0x17,                 /* remote port logins in use */
    RM_FDMI_STAT_ACTIVE_XRIS = 0x18,                 /* exchanges in use */
    RM_FDMI_STAT_P_BSY_FRAMES = 0x19,                /* port-busy frames received */
    RM_FDMI_STAT_F_BSY_FRAMES = 0x1A,                /* fabric-busy frames received */
    RM_FDMI_STAT_PRIMITIVE_SEQUENCE_TIMEOUTS = 0x1B, /* primitive sequence time-outs */
    RM_FDMI_STAT_ELASTIC_BUFFER_OVERRUNS = 0x1C,     /* elastic buffer overruns */
    RM_FDMI_STAT_ARBITRATION_TIMEOUTS = 0x1D         /* loop arbitration time-outs */
};

/* Values of RM_ATTR_PROTOCOL and RM_ATTR_PORT_PROTOCOL. */
enum {
    RM_PROTOCOL_FC = 0, /* Fibre Channel on a JXI-2 or JXI-3 adapter */
    RM_PROTOCOL_ISCSI = 1,
    RM_PROTOCOL_FCOE = 2,
    RM_PROTOCOL_NIC = 3,
    RM_PROTOCOL_BRISKO_FC = 4, /* Fibre Channel on a Brisko adapter */
    RM_PROTOCOL_NIC_ROCE = 6   /* a NIC with RDMA over Converged Ethernet */
};

/* Port states beside those of the HBA API. */
enum {
    RM_PORTSTATE_ONLINE_DISABLE_PENDING = 20,   /* online; a persistent link-down is configured */
    RM_PORTSTATE_LINKDOWN_DISABLE_PENDING = 21, /* link down; likewise */
    RM_PORTSTATE_DISABLED = 22,                 /* the link is held down */
    RM_PORTSTATE_NOT_AVAILABLE = 23             /* a converged function that reports no state */
};

/* Values of RM_ATTR_PHY_TYPE. */
enum { RM_PHY_TYPE_OTHER = 1, RM_PHY_TYPE_10GBASE_T = 2 };

/* RM_ATTR_TEMPERATURE holds three 8-bit fields; it is 0 on an adapter without a sensor. */
enum {
    RM_TEMPERATURE_CURRENT_SHIFT = 0,
    RM_TEMPERATURE_CRITICAL_SHIFT = 8,
    RM_TEMPERATURE_WARNING_SHIFT = 16,
    RM_TEMPERATURE_STOPPED = 0xFFFFFF /* the whole value: stopped at the critical threshold */
};

#endif
