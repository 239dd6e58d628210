// A JXI_CONFIG request as the adapter's firmware sees it. A new one is a function declared here and a row of the table
// in jxi_config.cpp.
#pragma once

#include "nqd/mailbox.h"

namespace sim {

struct ConfigRequest {
    uint32_t board;
    uint32_t version;
    uint32_t requestLength;
    std::span<uint32_t> data;      // behind the header; the answer is written over the request
    std::span<uint8_t> hostBuffer; // what follows the mailbox of an embedded request

    std::span<uint8_t> bytes() const { return {reinterpret_cast<uint8_t*>(data.data()), data.size_bytes()}; }

    // Texts are packed with their first character in the low byte of a word.
    std::string text(size_t word, size_t wordCount) const;
    void putText(size_t word, size_t wordCount, std::string_view value) const;
};

struct ConfigAnswer {
    uint8_t status = JXI_STATUS_SUCCESS;
    uint8_t additionalStatus = 0;
    size_t length = 0; // of the answer's data
};

inline constexpr ConfigAnswer kIllegalField{.status = JXI_STATUS_ILLEGAL_FIELD};

// The header and data of a well-formed JXI_CONFIG mailbox; empty for any other.
std::span<uint32_t> jxiConfigPayload(const Mailbox& mailbox);

// config_commands.cpp
ConfigAnswer getFirmwareVersion(const ConfigRequest& request);
ConfigAnswer getBootVersions(const ConfigRequest& request);
ConfigAnswer getPortNumber(const ConfigRequest& request);
ConfigAnswer getPortNames(const ConfigRequest& request);
ConfigAnswer getBootConfig(const ConfigRequest& request);
ConfigAnswer setBootConfig(const ConfigRequest& request);
ConfigAnswer getVpd(const ConfigRequest& request);
ConfigAnswer getPhyConfig(const ConfigRequest& request);
ConfigAnswer setFeatures(const ConfigRequest& request);
ConfigAnswer readFruEeprom(const ConfigRequest& request);

// test_calls.cpp
ConfigAnswer getBeacon(const ConfigRequest& request);
ConfigAnswer setBeacon(const ConfigRequest& request);

// object_commands.cpp
ConfigAnswer readObjectPiece(const ConfigRequest& request);
ConfigAnswer writeObjectPiece(const ConfigRequest& request);
ConfigAnswer readObjectList(const ConfigRequest& request);
ConfigAnswer deleteObject(const ConfigRequest& request);

} // namespace sim
