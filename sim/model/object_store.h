// The flash file system of a JXI-4 board. Objects are named by paths; a directory exists while something lies in it.
#pragma once

#include "core/state.h"

namespace sim {

inline const char* const kFirmwareDumpObject = "/dbg/dump.bin";

std::optional<size_t> objectSize(uint32_t board, const std::string& name);
std::optional<Bytes> object(uint32_t board, const std::string& name);

// At most `size` bytes from `offset` of an object that exists.
Bytes readObject(uint32_t board, const std::string& name, size_t offset, size_t size);

void setObject(uint32_t board, const std::string& name, std::span<const uint8_t> content);
void appendToObject(uint32_t board, const std::string& name, std::span<const uint8_t> data);
bool removeObject(uint32_t board, const std::string& name);

struct DirectoryEntry {
    std::string name;
    bool isDirectory;
    size_t size; // of a directory: its entries
};

// In the order of their names; nothing when there is no such directory.
std::optional<std::vector<DirectoryEntry>> listDirectory(uint32_t board, std::string directory);

void installObjects(uint32_t board);

} // namespace sim
