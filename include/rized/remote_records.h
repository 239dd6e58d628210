/* Converters for records that travel between hosts.
 *
 * They trust their input. Several take their counts from the data and have no size argument, so before converting
 * anything that was received, check that its counts and lengths stay within what arrived and what the destination
 * holds.
 */
#ifndef RIZED_REMOTE_RECORDS_H
#define RIZED_REMOTE_RECORDS_H

#include <rized/gorvik.h>
#include <rized/types.h>

/* The direction of a swap. */
#define RM_SWAP_FROM_HOST 0
#define RM_SWAP_TO_HOST 1

/* The kinds of block for swapAttrBlock2. */
#define RM_SWAP_ADAPTER_BLOCK 0x200u
#define RM_SWAP_PORT_BLOCK 0x300u
#define RM_SWAP_STATISTICS_BLOCK 0x400u

RIZED_BEGIN_DECLS

/**
 * Reverses, in place and on any host, the count of an attribute block, each id and length, and the values that peers
 * know to be numbers. A value too short for its number is left alone. The caller checks a received block first.
 */
RIZED_API void swapAttrBlock(void* block, uint32_t unused, uint16_t direction);

/** The same for a block of the second form, whose ids depend on its `kind`. */
RIZED_API void swapAttrBlock2(void* block, uint32_t unused, uint16_t direction, uint32_t kind);

/**
 * Turns `length` bytes of received 304-byte FCP target-mapping entries into host order.
 *
 * @return 1, or 0 with nothing written when `length` is not a whole number of entries.
 */
RIZED_API uint32_t SwapRcvdGftmData(void* destination, const void* source, int64_t length);

/* A packed stream has no padding and needs no alignment. Its numbers are in the packing host's byte order. */

/** 12 bytes. */
RIZED_API void PackAddlCeeParams(const RM_ADDL_CEE_PARAMS* record, void* stream);
RIZED_API void UnpackAddlCeeParams(const void* stream, RM_ADDL_CEE_PARAMS* record);

/** 20 bytes. Both return the position after them. */
RIZED_API void* PackEtsPg(const RM_ETS_PG* record, void* stream);
RIZED_API const void* UnpackEtsPg(const void* stream, RM_ETS_PG* record);

/** 80 bytes. */
RIZED_API void PackEtsGetPgInfo(const RM_ETS_PG_INFO* record, void* stream);
RIZED_API void UnpackEtsGetPgInfo(const void* stream, RM_ETS_PG_INFO* record);

/** 27 bytes for mode 1, else 11. */
RIZED_API void PackFCoEFIPParams(const RM_GORVIK_FIP_PARAMS* record, void* stream);
RIZED_API void UnpackFCoEFIPParams(const void* stream, RM_GORVIK_FIP_PARAMS* record);

/** 8 bytes, and 42 for each entry. Unpacking writes as many entries as the stream's first word says: check it first. */
RIZED_API void PackFcfList(const RM_GORVIK_FCF_LIST* record, void* stream);
RIZED_API void UnpackFcfList(const void* stream, RM_GORVIK_FCF_LIST* record);

RIZED_END_DECLS

#endif
