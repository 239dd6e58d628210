/* The statuses that the library's functions return, and their texts. */
#ifndef RIZED_STATUS_H
#define RIZED_STATUS_H

#include <rized/types.h>

/* A status marked (-) has no text in RM_StatusString. */

/* clang-format off */

/* General */
#define RM_STATUS_OK                                     0u
#define RM_STATUS_ERROR                                  1u
#define RM_STATUS_ERROR_NOT_SUPPORTED                    2u
#define RM_STATUS_ERROR_INVALID_HANDLE                   3u
#define RM_STATUS_ERROR_ARG                              4u
#define RM_STATUS_ERROR_ILLEGAL_WWN                      5u /* The name is malformed, or no local port has it. */
#define RM_STATUS_ERROR_ILLEGAL_INDEX                    6u
#define RM_STATUS_ERROR_MORE_DATA                        7u /* The caller's list is too short; its count word tells what is needed. */
#define RM_STATUS_ERROR_NO_MEMORY                        8u /* (-) A work buffer could not be allocated. */
#define RM_STATUS_ERROR_TARGET_MODE                      9u
#define RM_STATUS_ERROR_BAD_PERSONALITY_NAME            10u
#define RM_STATUS_ERROR_BAD_VERSION_TYPE                11u
#define RM_STATUS_ERROR_LIBNQD                          12u
#define RM_STATUS_ERROR_PARAMETER_VALUE                 21u
#define RM_STATUS_ERROR_INTERNAL_CALL                   28u
#define RM_STATUS_ERROR_INSUFFICIENT_BUFF               29u
#define RM_STATUS_ERROR_INSTALL_DIR_NOT_FOUND           30u
#define RM_STATUS_ERROR_PATH_LENGTH                     31u
#define RM_STATUS_ERROR_PARTIAL_DATA                    32u
#define RM_STATUS_ERROR_MALLOC                          35u /* (-) A command or list buffer could not be allocated. */
#define RM_STATUS_ERROR_BUSY                            64u /* Another thread or process kept the port's semaphore for three seconds. */
#define RM_STATUS_ERROR_NOT_PRIVILEGED                  65u /* (-) The caller is not root. */
#define RM_STATUS_ERROR_WWN_NOT_FOUND                   72u
#define RM_STATUS_ERROR_ILLEGAL_MAC                    106u
#define RM_STATUS_ERROR_EXCEEDS_MAXIMUM                107u
#define RM_STATUS_ERROR_NO_SUCH_ENTITY                 108u
#define RM_STATUS_ERROR_INVALID_STATE                  109u
#define RM_STATUS_ERROR_DUPLICATE                      120u
#define RM_STATUS_ERROR_LOCAL_ONLY                     122u
#define RM_STATUS_ERROR_RESPONSE_BUFFER_SIZE           170u
#define RM_STATUS_ERROR_GET_DRIVER_TYPE                185u
#define RM_STATUS_ERROR_NULL_BUFFER                    186u
#define RM_STATUS_ERROR_BAD_DATA                       188u
#define RM_STATUS_ERROR_NOT_TAVRIN_PORT                190u
#define RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE       191u
#define RM_STATUS_ERROR_NO_LOCAL_HBA                   192u
#define RM_STATUS_ERROR_BUFFER_ALLOCATION              193u
#define RM_STATUS_ERROR_READING_RESOURCE               199u
#define RM_STATUS_ERROR_OPENING_RESOURCE               200u
#define RM_STATUS_ERROR_BAD_PARAMETER_NAME             215u
#define RM_STATUS_ERROR_RESOURCE_ALLOCATION            226u
#define RM_STATUS_ERROR_ADAPTER_STOPPED                231u /* The adapter left its operational range (overheated) and has stopped. */
#define RM_STATUS_REBOOT_REQUIRED                      247u /* (-) The change was accepted and takes effect when the adapter restarts. */
#define RM_STATUS_ERROR_HARDWARE_UNSUPPORTED           248u
#define RM_STATUS_ERROR_INVALID_WWN                    249u
#define RM_STATUS_ERROR_INVALID_TAG                    250u
#define RM_STATUS_ERROR_COMMAND_UNSUPPORTED            251u /* The port's hardware or firmware lacks the capability. */
#define RM_STATUS_ERROR_INSUFFICIENT_RESOURCES         252u
#define RM_STATUS_ERROR_BUFFER_OVERFLOW                255u
#define RM_STATUS_ERROR_BAD_VERSION                    261u
#define RM_STATUS_ERROR_RESTRICTED_IN_VM               262u

/* Files */
#define RM_STATUS_ERROR_FILE_EXISTS                    171u
#define RM_STATUS_ERROR_CREATING_FILE                  174u
#define RM_STATUS_ERROR_READING_FILE                   177u
#define RM_STATUS_ERROR_FILE_NOT_FOUND                 178u
#define RM_STATUS_ERROR_WRITING_FILE                   179u
#define RM_STATUS_ERROR_INVALID_FILE                   428u

/* Mailboxes, configuration regions and boot code */
#define RM_STATUS_ERROR_MAILBOX_FAILED                 148u
#define RM_STATUS_ERROR_MAILBOX_TIMEOUT                149u
#define RM_STATUS_ERROR_MAILBOX_BUSY                   150u
#define RM_STATUS_ERROR_DISABLE_BOOT_BIOS              152u
#define RM_STATUS_ERROR_UPDATE_WAKEUP_PARMS            153u
#define RM_STATUS_ERROR_READ_WAKEUP_PARMS              154u
#define RM_STATUS_ERROR_BOOT_BIOS_NOT_PRESENT          155u
#define RM_STATUS_ERROR_REGION_READ                    216u /* (-) The adapter refused to deliver the configuration region. */
#define RM_STATUS_ERROR_REGION_NOT_INITIALIZED         217u
#define RM_STATUS_ERROR_REGION_NOT_PRESENT             218u /* (-) The adapter has no such configuration region. */
#define RM_STATUS_ERROR_REGION_INIT                    219u /* (-) The configuration region could not be set up. */

/* Firmware images and download */
#define RM_STATUS_ERROR_FLASH_STATUS_UNKNOWN            54u /* (-) The flash was written, but the adapter's verdict could not be read. */
#define RM_STATUS_ERROR_DOWNLOAD_REJECTED              151u /* (-) The remote host rejected the download. */
#define RM_STATUS_ERROR_HEADER_DATA                    173u
#define RM_STATUS_ERROR_DOWNLOAD_IN_PROGRESS           189u
#define RM_STATUS_ERROR_INCOMP_IMAGE                   194u
#define RM_STATUS_ERROR_BAD_CHECKSUM                   195u
#define RM_STATUS_ERROR_LONG_FWIMAGE                   196u
#define RM_STATUS_ERROR_SHORT_FWIMAGE                  197u
#define RM_STATUS_ERROR_FWIMAGE_BASE                   198u
#define RM_STATUS_ERROR_SIGNATURE_VALIDATION           203u
#define RM_STATUS_ERROR_RSC_TYPE                       207u
#define RM_STATUS_ERROR_NO_FLASH_MEMORY                241u /* (-) The adapter's flash has no room for the image. */
#define RM_STATUS_ERROR_CORRUPT_FWIMAGE                244u
#define RM_STATUS_ERROR_SIGNATURE_MISSING              245u

/* Targets, LUNs and bindings */
#define RM_STATUS_ERROR_BAD_LOCAL_BUS                   17u
#define RM_STATUS_ERROR_BAD_LOCAL_TARGET                18u
#define RM_STATUS_ERROR_BAD_LOCAL_LUN                   19u
#define RM_STATUS_ERROR_LOCAL_SCSI_ID_BOUND             20u
#define RM_STATUS_ERROR_NO_SUCH_BINDING                 26u
#define RM_STATUS_ERROR_TARGET_NOT_FOUND                27u
#define RM_STATUS_ERROR_LUN_MASK_MOVE_CONFIG            66u
#define RM_STATUS_ERROR_LUN_MASK_CONFIG_UNAVAILABLE     67u
#define RM_STATUS_ERROR_LUN_MASK_CONFIG_ACCESS          68u
#define RM_STATUS_ERROR_LUN_MASK_SET                    69u
#define RM_STATUS_ERROR_NO_SUCH_TARGET                 134u
#define RM_STATUS_ERROR_SCSI_CHECK_CONDITION           187u
#define RM_STATUS_ERROR_INVALID_MOUNT_POINT            213u
#define RM_STATUS_ERROR_MOUNT_POINT_EXISTS             214u
#define RM_STATUS_ERROR_SCSI_ID_BOUND                  224u
#define RM_STATUS_ERROR_WRONG_BIND_TYPE                225u
#define RM_STATUS_ERROR_BOUND_TO_OTHER_SCSI_ID         227u
#define RM_STATUS_ERROR_SET_PBIND_FAILED               228u
#define RM_STATUS_ERROR_BIND_IMMEDIATE_FAILED          229u
#define RM_STATUS_ERROR_BIND_REBOOT                    230u
#define RM_STATUS_ERROR_LUN_NOT_DISK                   236u
#define RM_STATUS_ERROR_LUN_UNALLOCATED                239u
#define RM_STATUS_ERROR_LUN_OFFLINE                    240u

/* Driver parameters */
#define RM_STATUS_ERROR_DP_OUT_OF_RANGE                156u
#define RM_STATUS_ERROR_DP_NOT_DYNAMIC                 157u
#define RM_STATUS_ERROR_DP_INTERNAL                    158u
#define RM_STATUS_ERROR_DP_CONF_WRITE                  159u
#define RM_STATUS_ERROR_DP_CONF_OPEN                   160u
#define RM_STATUS_ERROR_DP_IOCTL_SET                   163u
#define RM_STATUS_ERROR_DP_IOCTL_GET                   164u
#define RM_STATUS_ERROR_DP_BAD_NAME                    208u

/* Key manager */
#define RM_STATUS_ERROR_TVNSEC_FAILED                  500u /* (-) The key-manager client reported a failure. */
#define RM_STATUS_ERROR_TVNSEC_LOAD                    501u

/* Diagnostics and dumps */
#define RM_STATUS_ERROR_DIAG_ABORTED                    22u /* (-) The test was stopped before it had run all its cycles. */
#define RM_STATUS_ERROR_DUMP_CREATE                     33u
#define RM_STATUS_ERROR_DUMP_CLOSE                      34u /* (-) A dump file could not be closed. */
#define RM_STATUS_ERROR_DUMP_NO_TABLE                   36u /* (-) The adapter publishes no dump table. */
#define RM_STATUS_ERROR_DUMP_FAILED                     37u /* (-) A part of the dump could not be produced. */
#define RM_STATUS_DIAG_IN_PROGRESS                      60u /* (-) The test is queued or running. */
#define RM_STATUS_ERROR_DIAG_NO_SUCH_TEST               61u /* (-) The handle names no test. */
#define RM_STATUS_ERROR_DIAG_QUEUE_FULL                 62u /* (-) Every queue slot of the port holds an unfinished test. */
#define RM_STATUS_ERROR_DIAG_NOT_AVAILABLE              63u /* (-) The port takes no test now. */
#define RM_STATUS_ERROR_BEACON_IN_USE                  147u
#define RM_STATUS_ERROR_FAT_DATA_INVALID               600u /* (-) The controller holds no valid FAT data. */

/* Changes of world-wide names */
#define RM_STATUS_ERROR_WWN_NOT_SUPPORTED               89u
#define RM_STATUS_ERROR_WWN_NOT_VALID                   90u
#define RM_STATUS_ERROR_WWN_DUPLICATE                   91u
#define RM_STATUS_ERROR_WWN_MGMT_NOT_AVAIL              92u
#define RM_STATUS_ERROR_WWN_MGMT_IN_PROGRESS            97u

/* Virtual ports and virtual machines */
#define RM_STATUS_ERROR_VPORT_THIRD_PARTY               99u
#define RM_STATUS_ERROR_NPIV_DISABLED                  100u
#define RM_STATUS_ERROR_JXI3_IN_USE                    101u
#define RM_STATUS_ERROR_NO_FABRIC                      102u
#define RM_STATUS_ERROR_FABRIC_NO_VPORTS               103u
#define RM_STATUS_ERROR_FABRIC_RESOURCES               104u
#define RM_STATUS_ERROR_HBA_RESOURCES                  105u
#define RM_STATUS_ERROR_VPORT_NOT_FOUND                110u
#define RM_STATUS_ERROR_VM_NOT_FOUND                   111u
#define RM_STATUS_ERROR_WWN_FORMAT                     112u
#define RM_STATUS_ERROR_VM_SERVER                      113u
#define RM_STATUS_ERROR_VPORT_INVALID_WWPN             126u
#define RM_STATUS_ERROR_VPORT_RESOURCES                127u
#define RM_STATUS_ERROR_HBA_NO_VPORTS                  128u
#define RM_STATUS_ERROR_VPORT_STRUCT_VERSION           129u /* (-) The record's version byte is unknown. */
#define RM_STATUS_ERROR_VDS_STARTING                   130u
#define RM_STATUS_ERROR_VPORT_LINK_DOWN                212u
#define RM_STATUS_ERROR_AUTOGEN_READ                   232u
#define RM_STATUS_ERROR_AUTOGEN_WRITE                  233u
#define RM_STATUS_ERROR_AUTOGEN_MAXIMUM                234u
#define RM_STATUS_ERROR_AUTOGEN_EXISTS                 235u
#define RM_STATUS_ERROR_VPORT_EXISTS                   237u
#define RM_STATUS_VPORT_NOT_READY                      241u /* (-) Of the virtual-port calls: created, but not logged in. */
#define RM_STATUS_ERROR_VPORT_MOUNTED_LUNS             238u
#define RM_STATUS_ERROR_VPORTS_DEFINED                 242u

/* Converged adapters */
#define RM_STATUS_ERROR_TARGET_LOGIN                    98u
#define RM_STATUS_ERROR_MAL                            114u /* The converged-adapter management library or its daemon failed. */
#define RM_STATUS_ERROR_TARGET_HAS_SESSIONS            115u
#define RM_STATUS_ERROR_TARGET_DISCOVERY               116u
#define RM_STATUS_ERROR_QOS_VERSION                    117u
#define RM_STATUS_ERROR_QOS_PROTOCOL                   118u
#define RM_STATUS_ERROR_NIC_NOT_ALLOWED                119u
#define RM_STATUS_ERROR_DHCP_NO_ADDRESS                121u
#define RM_STATUS_ERROR_MAL_BOOT_SESSION               125u /* (-) The adapter refused the logout; callers are given 146. */
#define RM_STATUS_ERROR_LOGOUT_REFUSED                 146u /* (-) The adapter refused to log the session out. */
#define RM_STATUS_ERROR_SESSION_EXISTS                 201u
#define RM_STATUS_ERROR_PORT_HAS_BOOT_SESSION          221u /* (-) A port with an iSCSI boot session cannot be disabled. */
#define RM_STATUS_ERROR_DCB_NOT_AVAILABLE              222u
#define RM_STATUS_ERROR_VF_NOT_FOUND                   260u
#define RM_STATUS_ERROR_AVAILABLE_PERSONALITIES        311u
#define RM_STATUS_ERROR_CONFIGURED_PERSONALITY         312u
#define RM_STATUS_CONFIG_ERASED                        319u
#define RM_STATUS_ERROR_INVALID_PERSONALITY            320u
#define RM_STATUS_ERROR_SPEED_REQUIRED                 430u
#define RM_STATUS_ERROR_CABLE_LENGTH_REQUIRED          431u
#define RM_STATUS_ERROR_INVALID_SPEED_SETTING          432u
#define RM_STATUS_ERROR_SET_PORT_SPEED                 433u
#define RM_STATUS_ERROR_SPEED_UNSUPPORTED              434u
#define RM_STATUS_ERROR_EVENT_DUPLICATE_REGISTRATION   440u /* (-) The port is already registered for events. */
#define RM_STATUS_ERROR_EVENT_INVALID_CALLBACK         441u /* (-) No callback was given. */
#define RM_STATUS_ERROR_EVENT_SUBSCRIBE                442u /* (-) The link-event listener could not be started. */

/* DH-CHAP: the driver's verdicts (65 and 72 are among them too) */
#define RM_STATUS_AUTH_NOT_CONFIGURED                   70u /* (-) No password is set for the pair of ports. */
#define RM_STATUS_AUTH_DRIVER_FIRST                     71u /* (-) First of the driver's codes 0x8004 to 0x8011, which map in order. */
#define RM_STATUS_AUTH_DRIVER_LAST                      84u /* (-) Last of that range. */
#define RM_STATUS_AUTH_DRIVER_8030                      85u /* (-) The driver's code 0x8030. */
#define RM_STATUS_AUTH_DRIVER_8031                      86u /* (-) The driver's code 0x8031. */
#define RM_STATUS_AUTH_FAILED                           87u /* (-) The peer was not authenticated. */
#define RM_STATUS_AUTH_IN_PROGRESS                      88u /* (-) An authentication is under way. */
#define RM_STATUS_AUTH_STATUS_GENERAL_ERROR             93u /* (-) The driver's code 0x8032; also a firmware image whose key is refused. */
#define RM_STATUS_AUTH_DRIVER_8034                      94u /* (-) The driver's code 0x8034. */
#define RM_STATUS_AUTH_DRIVER_8033                      95u /* (-) The driver's code 0x8033. */

/* Secure management */
#define RM_STATUS_ERROR_SECURE_MGMT_DISABLED           143u /* (-) Secure management is switched off. */
#define RM_STATUS_ERROR_BAD_CREDENTIALS                165u
#define RM_STATUS_ERROR_DIGEST_MISMATCH                168u
#define RM_STATUS_ERROR_DOMAIN_CONTROLLER              172u
#define RM_STATUS_ERROR_DECRYPTION                     175u
#define RM_STATUS_ERROR_ENCRYPTION                     176u
#define RM_STATUS_ERROR_USER_UNKNOWN                   180u
#define RM_STATUS_ERROR_INSUFFICIENT_CREDENTIALS       181u
#define RM_STATUS_ERROR_PAM                            182u
#define RM_STATUS_ERROR_NOT_GROUP_MEMBER               183u
#define RM_STATUS_ERROR_REQUEST_KEY_UNAVAILABLE        184u
#define RM_STATUS_ERROR_AUTHENTICATION_FAILED          206u
#define RM_STATUS_ERROR_INVALID_ACCESS_KEY             211u
#define RM_STATUS_ERROR_NO_USER_GROUP                  701u /* (-) None of the management user groups is configured. */

/* Remote management */
#define RM_STATUS_ERROR_CT_CONVERSION                  166u
#define RM_STATUS_ERROR_CT_FORMAT                      167u
#define RM_STATUS_ERROR_LINK_UNAVAILABLE               253u
#define RM_STATUS_ERROR_RESPONSE_TIMEOUT               254u
#define RM_STATUS_ERROR_HOST_UNREACHABLE               301u
#define RM_STATUS_ERROR_HOST_TIMEOUT                   302u
#define RM_STATUS_ERROR_HOST_NOT_RESPONDING            303u
#define RM_STATUS_ERROR_SERVICE_NOT_RESPONDING         304u
#define RM_STATUS_ERROR_ADDRESS_IS_LOCAL               305u
#define RM_STATUS_ERROR_MANAGEMENT_HOST_ONLY           306u
#define RM_STATUS_ERROR_IS_MANAGEMENT_HOST             307u

/* The out-of-band transport */
#define RM_STATUS_OOB_FAILED                          1001u /* (-) A wait ran out, or the connection was in an unexpected state. */
#define RM_STATUS_OOB_NO_MEMORY                       1002u /* (-) No memory; from a receive callback: deliver the request again. */
#define RM_STATUS_OOB_NO_FREE_ITEM                    1003u /* (-) Every queue item of the connection is in use. */
#define RM_STATUS_OOB_TABLE_FULL                      1004u /* (-) The connection table is full. */
#define RM_STATUS_OOB_NAME_NOT_RESOLVED               1005u /* (-) The host name has no address. */
#define RM_STATUS_OOB_BIND_FAILED                     1006u /* (-) The local port could not be bound. */
#define RM_STATUS_OOB_SOCKET_FAILED                   1007u /* (-) A socket could not be set up. */
#define RM_STATUS_OOB_CONNECT_FAILED                  1008u /* (-) The connection could not be made. */
#define RM_STATUS_OOB_TIMED_OUT                       1009u /* (-) The request's deadline passed. */
#define RM_STATUS_OOB_ALREADY_STARTED                 1010u /* (-) The transport is already running. */
#define RM_STATUS_OOB_NOT_STARTED                     1011u /* (-) The transport is not running. */
#define RM_STATUS_OOB_CONNECTION_RESET                1016u /* (-) The peer reset the connection. */
#define RM_STATUS_OOB_QUEUED                          1017u /* (-) The frame is on the send queue. */
#define RM_STATUS_OOB_CONNECTION_LOST                 1018u /* (-) The connection is gone. */
#define RM_STATUS_OOB_CONNECTION_CLOSING              1019u /* (-) The connection is being closed. */
#define RM_STATUS_OOB_BAD_HANDLE                      1020u /* (-) The handle names no open connection. */
#define RM_STATUS_OOB_THREAD_FAILED                   1022u /* (-) A transport thread could not be started. */
#define RM_STATUS_OOB_CONNECT_TIMED_OUT               1023u /* (-) The peer did not answer the connect in time. */
#define RM_STATUS_OOB_REFUSED                         1024u /* (-) The peer refused the connection or closed it under a write. */

/* CIM clients */
#define RM_STATUS_CIM_OK                               400u
#define RM_STATUS_CIM_ERROR                            401u
#define RM_STATUS_CIM_ALREADY_CONNECTED                402u
#define RM_STATUS_CIM_BAD_ADDRESS                      403u
#define RM_STATUS_CIM_CANNOT_CREATE_SOCKET             404u
#define RM_STATUS_CIM_CANNOT_OPEN_SOCKET               405u
#define RM_STATUS_CIM_CANNOT_CONNECT                   406u
#define RM_STATUS_CIM_TIMEOUT                          407u
#define RM_STATUS_CIM_ACCESS_DENIED                    408u
#define RM_STATUS_CIM_INVALID_NAMESPACE                409u
#define RM_STATUS_CIM_INVALID_PARAMETER                410u
#define RM_STATUS_CIM_INVALID_CLASS                    411u
#define RM_STATUS_CIM_NOT_FOUND                        412u
#define RM_STATUS_CIM_NOT_SUPPORTED                    413u
#define RM_STATUS_CIM_CLASS_HAS_CHILDREN               414u
#define RM_STATUS_CIM_CLASS_HAS_INSTANCES              415u
#define RM_STATUS_CIM_INVALID_SUPERCLASS               416u
#define RM_STATUS_CIM_ALREADY_EXISTS                   417u
#define RM_STATUS_CIM_NO_SUCH_PROPERTY                 418u
#define RM_STATUS_CIM_TYPE_MISMATCH                    419u
#define RM_STATUS_CIM_QUERY_LANGUAGE                   420u
#define RM_STATUS_CIM_INVALID_QUERY                    421u
#define RM_STATUS_CIM_METHOD_NOT_AVAILABLE             422u
#define RM_STATUS_CIM_METHOD_NOT_FOUND                 423u

/* clang-format on */

/* A buffer of this size holds any status text with its terminating zero. */
#define RM_STATUS_TEXT_SIZE 256

RIZED_BEGIN_DECLS

/**
 * Copies the text of a status into the caller's buffer, as strncpy would: the rest of the `size` bytes is zeroed, and
 * a text of `size` characters or more is cut and not terminated. The buffer must hold at least one byte even when
 * `size` is 0. Needs no LRM_InitLib.
 *
 * @return RM_STATUS_OK, or RM_STATUS_ERROR_ARG and an empty text for a status that has none, or for a null buffer
 *         with nothing written.
 */
RIZED_API RM_STATUS RM_StatusString(int32_t status, char* buffer, uint32_t size);

RIZED_END_DECLS

#endif
