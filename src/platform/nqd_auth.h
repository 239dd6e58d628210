// The adapter access library: DH-CHAP authentication between a local port and its peers.
#pragma once

#include "platform/nqd.h"

// Failures lie in 0x8001-0x8011, 0x8030-0x8034 and 0x8040.
inline constexpr uint32_t NQD_AUTH_NOT_CONFIGURED = 0x8001;
inline constexpr uint32_t NQD_AUTH_FAILED = 0x8002;
inline constexpr uint32_t NQD_AUTH_IN_PROGRESS = 0x8003;
inline constexpr uint32_t NQD_AUTH_NO_SUCH_PORT = 0x8005;
inline constexpr uint32_t NQD_AUTH_MORE_DATA = 0x8011;

/// The two ports that a record is about; an input of every call.
struct NqdAuthPeers {
    uint8_t localWwpn[8];
    uint8_t remoteWwpn[8];
};

struct NqdAuthConfig {
    NqdAuthPeers peers;
    uint16_t timeout; // seconds
    uint8_t mode;
    uint8_t bidirectional;
    uint8_t hashPriority[4];
    uint8_t groupPriority[8];
    uint32_t reauthenticationInterval; // minutes
};
static_assert(sizeof(NqdAuthConfig) == 36);

inline constexpr uint16_t NQD_PASSWORD_TEXT = 1;
inline constexpr uint16_t NQD_PASSWORD_BINARY = 2;
inline constexpr uint16_t NQD_PASSWORD_NONE = 3;

struct NqdAuthSecret {
    uint16_t length;
    uint16_t kind; // NQD_PASSWORD_*
    uint8_t bytes[128];
};

struct NqdAuthPassword {
    NqdAuthPeers peers;
    NqdAuthSecret local;
    NqdAuthSecret remote;
};
static_assert(offsetof(NqdAuthPassword, local.kind) == 18 && offsetof(NqdAuthPassword, remote.kind) == 150);

inline constexpr uint8_t NQD_AUTH_STATE_OFF = 1;
inline constexpr uint8_t NQD_AUTH_STATE_AUTHENTICATED = 2;

inline constexpr uint32_t NQD_AUTH_LOCAL_DONE = 1U << 23;
inline constexpr uint32_t NQD_AUTH_REMOTE_DONE = 1U << 22;

struct NqdAuthStatus {
    NqdAuthPeers peers;
    uint8_t state; // NQD_AUTH_STATE_*
    uint8_t failureReason;
    uint8_t reserved[2];
    uint32_t flags; // NQD_AUTH_LOCAL_DONE, NQD_AUTH_REMOTE_DONE
};
static_assert(offsetof(NqdAuthStatus, state) == 16 && offsetof(NqdAuthStatus, flags) == 20);

/// The head of a list; `count` NqdAuthConfig records follow it.
struct NqdAuthConfigList {
    uint32_t count; // in: the room; out: the configurations that the port has
};

NQD_API uint32_t NQD_GetAuthConfig(uint32_t board, NqdAuthConfig* config);

/// Once a pair of ports has a password, changing or deleting its configuration needs that `password`.
NQD_API uint32_t NQD_SetAuthConfig(uint32_t board, const NqdAuthConfig* config, const NqdAuthPassword* password);
NQD_API uint32_t NQD_DeleteAuthConfig(uint32_t board, NqdWwn local, NqdWwn remote, const NqdAuthPassword* password);

NQD_API uint32_t NQD_InitiateAuthentication(uint32_t board, NqdWwn local, NqdWwn remote);

/// Tells the kinds and lengths of the two passwords.
NQD_API uint32_t NQD_GetAuthPassword(uint32_t board, NqdAuthPassword* password);
NQD_API uint32_t NQD_SetAuthPassword(uint32_t board, const NqdAuthPassword* password);
NQD_API uint32_t NQD_GetAuthStatus(uint32_t board, NqdAuthStatus* status);
NQD_API uint32_t NQD_GetAuthConfigList(uint32_t board, NqdWwn local, NqdAuthConfigList* list);
