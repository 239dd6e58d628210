// The converged-adapter management library, libquna2.so, which shows each adapter as a tree of tagged nodes whose
// values are texts. It is not thread-safe; only cnatree/core.cpp calls it.
#pragma once

#include <cstddef>
#include <cstdint>

enum QunaNodeKind : int32_t { QUNA_NODE_ANY = 0, QUNA_NODE_GROUP = 1, QUNA_NODE_PROPERTY = 2, QUNA_NODE_ACTION = 3 };

inline constexpr int32_t QUNA_SUCCESS = 0;

inline constexpr size_t QUNA_TEXT_SIZE = 256; ///< a node's name, a value or a parameter slot, terminator included
inline constexpr size_t QUNA_STATUS_TEXT_SIZE = 512;
inline constexpr size_t QUNA_MAX_INSTANCES = 1024;
inline constexpr size_t QUNA_MAX_CHILDREN = 4280; ///< of one kind
inline constexpr size_t QUNA_MAX_PARAMS = 6;
inline constexpr size_t QUNA_RESULT_SIZE = 16388;
inline constexpr size_t QUNA_ERROR_STRING_COUNT = 14;

/// The first byte of a slot whose optional parameter is left out.
inline constexpr char QUNA_PARAM_OMITTED = '\xFF';

/// The codes of QUNA_get_last_status that callers tell apart.
enum QunaCode : int32_t {
    QUNA_CODE_OK = 0,
    QUNA_CODE_INVALID_PARAMETER = 6,
    QUNA_CODE_PARAMETER_OUT_OF_RANGE = 7,
    QUNA_CODE_INVALID_OPTION = 16,
    QUNA_CODE_TARGET_EXISTS = 20,
    QUNA_CODE_SEND_TARGET_PORTAL_EXISTS = 21,
    QUNA_CODE_INITIATOR_NOT_AUTHENTICATED = 24,
    QUNA_CODE_TARGET_NOT_AUTHENTICATED = 25,
    QUNA_CODE_NO_DHCP_LEASE = 32,
    QUNA_CODE_CANNOT_OPEN_FILE = 38,
    QUNA_CODE_BAD_IMAGE = 39,
    QUNA_CODE_SESSIONS_EXIST = 40,
    QUNA_CODE_BAD_GATEWAY = 49,
    QUNA_CODE_RESTART_NEEDED = 54, ///< also the status of an action
    QUNA_CODE_SESSION_IN_USE = 125,
    QUNA_CODE_UNSUPPORTED_PERSONALITY = 150,
    QUNA_CODE_INCOMPATIBLE_IMAGE = 161,
    QUNA_CODE_CONTROLLER_BUSY = 172,
    QUNA_CODE_NO_AVAILABLE_PERSONALITIES = 175,
    QUNA_CODE_NO_CONFIGURED_PERSONALITY = 176,
    QUNA_CODE_NO_ARM_LOG = 204,
    QUNA_CODE_TARGET_PORTAL_EXISTS = 213,
    QUNA_CODE_SPEED_NOT_SET = 221,
    QUNA_CODE_BAD_SPEED_SETTING = 222,
    QUNA_CODE_CABLE_LENGTH_REQUIRED = 223,
    QUNA_CODE_SPEED_REQUIRED = 224,
    QUNA_CODE_SPEED_FIXED_BY_PHY = 225,
    QUNA_CODE_SPEED_FIXED_BY_FIRMWARE = 228,
    QUNA_CODE_UPGRADE_NOT_SUPPORTED = 234,
    QUNA_CODE_OTHER_BEACON_ON = 235,
    QUNA_CODE_DUMPED_RESTART_NEEDED = 238,
    QUNA_CODE_SPEED_ACCEPTED = 239,
    QUNA_CODE_SPEED_NOT_SUPPORTED = 259,
    QUNA_CODE_SESSION_EXISTS = 287,
    QUNA_CODE_MC_TYPE_NOT_SUPPORTED = 293,
};

/// An action's parameters, in the order of their slots.
struct QunaParamInfo {
    struct Parameter {
        uint8_t required;
        char name[1999];
    };
    uint32_t count;
    Parameter parameters[QUNA_MAX_PARAMS];
};
static_assert(sizeof(QunaParamInfo) == 12004);

// Every call returns QUNA_SUCCESS or a status of the library's own. Tag 0 is the root.
#pragma GCC visibility push(default)
extern "C" {

int32_t QUNA_init();
int32_t QUNA_exit();

int32_t QUNA_get_node_tag(int32_t parent, const char* name, uint32_t* tag, int32_t kind);
/// `name` has QUNA_TEXT_SIZE bytes.
int32_t QUNA_get_node_name(int32_t tag, char* name, int32_t kind);
/// `count` is the room on entry and the number written on return.
int32_t QUNA_get_child_tags(int32_t parent, uint32_t* tags, uint32_t* count, int32_t kind);
/// The numbers n of the groups named `baseName` + n; `count` as above.
int32_t QUNA_get_valid_instances(int32_t parent, const char* baseName, uint32_t* numbers, uint32_t* count);

/// The value is cut to `size` bytes, terminator included.
int32_t QUNA_get_property_val(int32_t parent, int32_t property, char* value, int32_t size);
/// `length` does not count the terminator.
int32_t QUNA_set_property_val(int32_t parent, int32_t property, const char* value, int32_t length);
int32_t QUNA_refresh_group(int32_t group);

/// `results` has QUNA_RESULT_SIZE bytes, zeroed by the caller.
int32_t QUNA_do_action(int32_t parent, int32_t action, char params[QUNA_MAX_PARAMS][QUNA_TEXT_SIZE], char* results);
int32_t QUNA_get_param_info(int32_t action, QunaParamInfo* info);

/// The code and message of the last action or failed call; `text` has QUNA_STATUS_TEXT_SIZE bytes.
int32_t QUNA_get_last_status(int32_t* code, char* text);

/// The short text of each status, from "Success" to "Last Error".
extern const char* const quna_error_strings[QUNA_ERROR_STRING_COUNT];
}
#pragma GCC visibility pop
