// The barrier that keeps exceptions from leaving an exported function or a thread, and the test of the caller's
// pointers that comes before it.
#pragma once

#include "frame/log.h"

#include <rized/status.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <new>
#include <stdexcept>

namespace rized {

/// The caller's pointers that must not be null.
using Required = std::initializer_list<const void*>;

inline bool anyNull(Required pointers)
{
    return std::ranges::find(pointers, nullptr) != pointers.end();
}

/// Whether a buffer that the caller gives with its length is missing. An empty one may be null, as the data of an empty
/// vector are.
inline bool missingBuffer(const void* buffer, size_t length)
{
    return buffer == nullptr && length != 0;
}

// What an exception said, in the log, where it becomes a status. Room may have run out, so nothing is made for it.
inline void traceException(const std::exception& error) noexcept
{
    try {
        trace(Log::Error, "\nException turned into a status: %s\n", error.what());
    } catch (...) { // NOLINT(bugprone-empty-catch): the status is what counts
    }
}

// Returns the status of `body`, or one that stands for its exception. Thread cancellation passes through.
template <typename Body>
RM_STATUS guarded(Body&& body)
{
    try {
        return static_cast<RM_STATUS>(body());
    } catch (const std::bad_alloc&) {
        return RM_STATUS_ERROR_BUFFER_ALLOCATION;
    } catch (const std::length_error& error) {
        traceException(error);
        return RM_STATUS_ERROR_BUFFER_ALLOCATION;
    } catch (const std::exception& error) {
        traceException(error);
        return RM_STATUS_ERROR;
    }
}

// For a function whose result is not a status: an exception gives `fallback`.
template <typename Result, typename Body>
Result guardedOr(Result fallback, Body&& body)
{
    try {
        return body();
    } catch (const std::exception& error) {
        traceException(error);
        return fallback;
    }
}

// For a function without a result.
template <typename Body>
void guardedVoid(Body&& body)
{
    guarded([&] {
        body();
        return RM_STATUS_OK;
    });
}

} // namespace rized
