/* Secure management: who may change state on a remote host, and how a command proves it.
 *
 * A client calls SM_Init and SM_AuthenticateUser once; IssueMgmtCmd then secures each state-changing command. A daemon
 * calls SM_Init, answers key requests with SM_GetSecureRequestKey and passes every command to SM_EnforceSecurityServer.
 *
 * The keys are lines of /etc/tavrinRMKeys (mode 0600): the name, a colon and 48 hexadecimal digits. All hosts that talk
 * to each other need the same `Credentials3DESKey`, `AntiReplayStaticKey` and `chapRc4Key`. A key is read when it is
 * used.
 *
 * A process holds one set of credentials, so run one authentication at a time. A daemon holds one outstanding one-use
 * key for each host that asked for one from within the out-of-band server's receive callback, by the peer address of
 * the request being delivered (not by port: a host asks for its key on a connection of its own; over IPv6 a /64 counts
 * as one host). Keys issued on any other thread, as for requests that came in band, share one. Up to 4096 wait at a
 * time, and one more takes the place of the one given out longest ago. In the callback a command is checked against
 * its host's key alone; on any other thread against any key outstanding, the one that the command carries, so a daemon
 * may check commands on a thread of its own. Run no two of these calls at once.
 */
#ifndef RIZED_SECURITY_H
#define RIZED_SECURITY_H

#include <rized/iscsi.h>
#include <rized/types.h>

/* The operating-system groups that carry management rights. Only the last two may change state on a remote host. */
#define RM_GROUP_LOCAL_USER 1u  /* qvmlocaluser */
#define RM_GROUP_USER 2u        /* qvmuser */
#define RM_GROUP_LOCAL_ADMIN 3u /* qvmlocaladmin */
#define RM_GROUP_ADMIN 4u       /* qvmadmin */

#define RM_REQUEST_KEY_SIZE 4
#define RM_REQUEST_KEY_ISSUE 0u
#define RM_REQUEST_KEY_READ 1u

#define RM_CIPHER_KEY_DISK 1u        /* diskRc4Key */
#define RM_CIPHER_KEY_CREDENTIALS 2u /* Credentials3DESKey */
#define RM_CIPHER_KEY_CHAP 3u        /* chapRc4Key */

#define RM_CIPHER_ENCRYPT 0u
#define RM_CIPHER_DECRYPT 1u

RIZED_BEGIN_DECLS

/**
 * Turns secure management on when `SecureManagement` in /etc/tavrinRMConfig is "enabled", and off otherwise.
 * It also seeds rand(). The library never calls this itself.
 *
 * @return RM_STATUS_OK, or RM_STATUS_ERROR_OPENING_RESOURCE when the setting is absent or unreadable; security is then
 * off.
 */
RIZED_API RM_STATUS SM_Init(void);

/**
 * Checks a login with the PAM service "passwd" and finds the user's group. Waits as long as PAM does.
 *
 * A login that PAM accepts becomes the one that secured commands carry, also when the user is in no group.
 *
 * @param userName  1 to 31 characters
 * @param password  1 to 63 characters
 * @param group     receives an RM_GROUP_* value: the first such group in the user's group list
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null pointer, before PAM is asked;
 *         RM_STATUS_ERROR_BAD_CREDENTIALS for an empty or overlong text;
 *         RM_STATUS_ERROR_AUTHENTICATION_FAILED for a wrong password or a locked or expired account;
 *         RM_STATUS_ERROR_USER_UNKNOWN; RM_STATUS_ERROR_INSUFFICIENT_CREDENTIALS when this process may not ask;
 *         RM_STATUS_ERROR_NOT_GROUP_MEMBER; or PAM's own code when PAM does not start.
 */
RIZED_API RM_STATUS SM_AuthenticateUser(const char* userName, const char* password, uint32_t* group);

/** The same as SM_AuthenticateUser. */
RIZED_API RM_STATUS RM_AuthenticateUser(const char* userName, const char* password, uint32_t* group);

/** Gives 1 when SM_Init has turned secure management on, else 0. Returns RM_STATUS_OK, or RM_STATUS_ERROR_ARG for null.
 */
RIZED_API RM_STATUS RM_GetSecureMgmtConfig(uint32_t* enabled);

/**
 * Adds the digest and the encrypted login to a command. IssueMgmtCmd does this by itself.
 *
 * A frame of revision 2 is copied into a new one that is 136 bytes longer: `*frame` and `*length` then describe the new
 * frame, which the caller releases with free(), and the old one stays the caller's too. Any other frame must have room
 * for the secure preamble and is filled in place. A failure changes nothing.
 *
 * @param key  the one-use key that the target's daemon issued
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null pointer, or a null frame that is not empty;
 *         RM_STATUS_ERROR_CT_CONVERSION for a revision-2 frame under 104 bytes or with the preamble bit;
 *         RM_STATUS_ERROR_CT_FORMAT for another frame under 240 bytes; RM_STATUS_ERROR_BAD_CREDENTIALS without
 *         `AntiReplayStaticKey`; RM_STATUS_ERROR_ENCRYPTION without `Credentials3DESKey`; RM_STATUS_ERROR without
 * memory.
 */
RIZED_API RM_STATUS SM_FormatSecurityClient(void** frame, uint32_t* length, const uint8_t key[RM_REQUEST_KEY_SIZE]);

/**
 * Issues a new one-use key for the host that asks, in place of its last, or with RM_REQUEST_KEY_READ gives that host's
 * outstanding one (zeros for none). Outside the receive callback RM_REQUEST_KEY_READ gives the key that the process
 * issued last, also in the callback, while it is outstanding. A daemon answers command 0x441 with an accept that has
 * the key at bytes 248 to 251 on the wire.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null `key`; RM_STATUS_ERROR_SECURE_MGMT_DISABLED; RM_STATUS_ERROR
 *         when the system has no random bytes.
 */
RIZED_API RM_STATUS SM_GetSecureRequestKey(uint32_t mode, uint8_t key[RM_REQUEST_KEY_SIZE]);

/**
 * Decides whether a received command may run. Waits as long as PAM does.
 *
 * The caller first turns the 26 header words (60 with the secure preamble) into host order, never past `*length`.
 * Everything passes while security is off, and so does a command that changes no state. Most secured commands come back
 * without their preamble and `*length` 136 less. Discard a refused frame: it may hold the decrypted login.
 * The login in a command is checked for that command alone; this process's own stays the one it gave
 * SM_AuthenticateUser.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null `length`, or a null frame that is not empty, also while
 *         security is off;
 *         RM_STATUS_ERROR_CT_FORMAT for a short or malformed frame;
 *         RM_STATUS_ERROR_INSUFFICIENT_CREDENTIALS for an unsecured command or a user who is no administrator;
 *         RM_STATUS_ERROR_DIGEST_MISMATCH when the command was not made for an outstanding key (in the receive
 *         callback, its host's), as in a replay;
 *         RM_STATUS_ERROR_BAD_CREDENTIALS; RM_STATUS_ERROR_ENCRYPTION; or a status of SM_AuthenticateUser.
 */
RIZED_API RM_STATUS SM_EnforceSecurityServer(void* frame, uint32_t* length);

/**
 * Gives the four groups access to the installed files and the configuration files, by running setfacl. The user groups
 * may only read and search the install directory itself and only read the configuration files in /etc; SECURITY.md
 * lists each group's rights. The two lock files are made first where they are missing, where a link of root's at the
 * name points if one stands there. misc/ and the lock files of root's that stand at their names lose whatever their
 * mode gives other accounts. No entry that stands gains a right. Where hard links are unprotected, a file of config/
 * that every account may read is first replaced by a copy of root's, which gets the entries. Its failures are not
 * reported.
 *
 * @return RM_STATUS_OK, or RM_STATUS_ERROR_NO_USER_GROUP when the host has no such group.
 */
RIZED_API RM_STATUS AddGroupPrivileges(void);

/**
 * Removes all extended access entries from those files, except the two lock files; where hard links are unprotected,
 * only the groups' entries from the files of config/, whose other entries and mask stay. Statuses as
 * AddGroupPrivileges.
 */
RIZED_API RM_STATUS RemoveGroupPrivileges(void);

/**
 * Encrypts or decrypts `length` bytes with the triple-DES arrangement that peers use. `input` may be `output`.
 * There is no chaining: equal 24-byte chunks give equal output.
 *
 * @param keyIndex  RM_CIPHER_KEY_*
 * @param mode      RM_CIPHER_ENCRYPT or RM_CIPHER_DECRYPT
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null buffer when `length` is not 0; RM_STATUS_ERROR_ENCRYPTION, with
 *         nothing written, for a length that is no multiple of 8, an unknown index, or a key setting that is missing or
 *         malformed.
 */
RIZED_API RM_STATUS RM_3DES_Crypt(uint32_t keyIndex, uint32_t mode, uint32_t length, const void* input, void* output);

/**
 * Encrypts or decrypts, in place, the first 16 bytes of each CHAP secret whose valid flag is set.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null record; RM_STATUS_ERROR_ENCRYPTION without `chapRc4Key`.
 */
RIZED_API RM_STATUS encryptChapData(uint32_t mode, RM_AUTH_INFO* info);

RIZED_END_DECLS

#endif
