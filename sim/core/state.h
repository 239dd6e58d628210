// The state of the simulated host. It lies in files of the sandbox, so it outlives a process and all processes see
// the same host. Small things are JSON documents ("host", "board/0"); bulk data such as flash is kept in blobs.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

inline constexpr const char* kStateDirectory = "/run/rized-sim";

// The right to use the state, held against all other threads and processes. It nests. The outermost lock stores the
// documents that were edited, and references into documents die with it.
class StateLock {
public:
    StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
    ~StateLock();
};

// These two need a StateLock. A document that was never written is an empty object. Each edit costs a rewrite of the
// whole document, so code that only looks uses document().
const Json& document(const std::string& name);
Json& editDocument(const std::string& name);

// For tests: one value of a document, by JSON pointer ("/link/up"). They take the lock. A missing value is null.
Json get(const std::string& name, const std::string& pointer = "");
void set(const std::string& name, const std::string& pointer, Json value);
// Applies a JSON merge patch: objects are merged, and null removes a key.
void patch(const std::string& name, const Json& changes);

// A blob's name may hold any character. Bytes that were never written read as zero.
std::optional<Bytes> blob(const std::string& name);
Bytes readBlob(const std::string& name, size_t offset, size_t size);
void writeBlob(const std::string& name, size_t offset, std::span<const uint8_t> data);
void setBlob(const std::string& name, std::span<const uint8_t> data);
void removeBlob(const std::string& name);

void eraseState();

} // namespace sim
