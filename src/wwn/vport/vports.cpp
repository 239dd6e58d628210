// Creating, deleting and describing one virtual port.
#include "wwn/vport/vports.h"

#include "base/clock.h"
#include "base/text.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/wwn_text.h"
#include "queries/driver/running_driver.h"
#include "wwn/vport/checks.h"
#include "wwn/vport/driver_codes.h"

namespace rized {
namespace {

constexpr uint8_t kVersionWithReadyChecks = 2;
constexpr uint8_t kVersionWithByteB = 3;
constexpr uint32_t kDeleteRequestVersion = 2;

bool hasKnownVersion(const RM_VPORT_ATTRIBUTES& attributes, const char* operation)
{
    const bool known = attributes.version >= 1 && attributes.version <= RM_VPORT_ATTRIBUTES_VERSION;
    if (!known)
        traceStamped(Log::Error, "%s, Bad struct version", operation);
    return known;
}

void copyBack(const NqdVportAttributes& from, RM_VPORT_ATTRIBUTES& to)
{
    if (std::min(to.version, from.version) >= kVersionWithReadyChecks) {
        copyBytes(to.fieldD, from.fieldD);
        to.readyChecks = from.readyChecks;
    }
    to.version = from.version;
    to.wwpn = toName(from.wwpn);
    to.wwnn = toName(from.wwnn);
    copyBytes(writableBytesOf(to.name), bytesOf(from.name));
    to.wordB = from.wordB;
    to.state = from.state;
    to.byteA = from.byteA;
    copyBytes(to.fieldC, from.fieldC);
}

std::string describe(const NqdVportAttributes& vport, const char* name)
{
    return formatText("%s NN: %s VName: %s", wwnText(toName(vport.wwpn)).c_str(), wwnText(toName(vport.wwnn)).c_str(),
                      name != nullptr ? name : "(null)");
}

RM_STATUS statusOfFailedCreation(uint32_t code, uint32_t readyChecks)
{
    if (code != kCreateNotReady)
        return statusOfVportFailure(code, kCreateFailures);

    for (const VportFailure& check : kReadyCheckFailures) {
        if ((readyChecks & check.code) == 0)
            return check.status;
    }
    return RM_STATUS_ERROR;
}

// Gives the new port as long to log in as the driver gives a lost device. Returns the result of its last call.
uint32_t awaitState(HBA_NAME port, uint32_t board, NqdVportAttributes& vport)
{
    DriverParamList parameters;
    if (const RM_STATUS status = GetCfgParamUnix(port, parameters); status != RM_STATUS_OK)
        return status;
    const auto timeout = std::ranges::find_if(
        parameters, [](const DriverParamEntry& entry) { return fieldText(entry.name).starts_with("nodev-tmo"); });
    if (timeout == parameters.end())
        return 0;

    for (uint64_t polls = 0; polls <= timeout->cur && vport.state == 0; ++polls) {
        clock::sleepFor(1s);
        NqdVportAttributes now{.version = NQD_VPORT_RECORD_VERSION};
        if (const uint32_t code = NQD_VPGetAttrib(board, vport.wwpn, &now); code != 0)
            return code;
        vport.state = now.state;
    }
    return 0;
}

} // namespace

RM_STATUS VPCreate(HBA_NAME port, RM_VPORT_ATTRIBUTES* attributes, const char* name)
{
    uint32_t board = 0;
    if (const RM_STATUS status = findVportBoard(port, {.operation = __func__, .required = {attributes}}, board))
        return status;
    if (!hasKnownVersion(*attributes, __func__))
        return RM_STATUS_ERROR_VPORT_STRUCT_VERSION;

    NqdVportAttributes vport{.version = NQD_VPORT_RECORD_VERSION};
    copyBytes(vport.wwpn, attributes->wwpn.bytes);
    copyBytes(vport.wwnn, attributes->wwnn.bytes);
    if (const uint32_t code = NQD_VPCreate(board, name, &vport); code != 0) {
        traceStamped(Log::Error, "VPCreate, NQD_VPCreate failed, status: %d board: %d VP: %s", code, board,
                     describe(vport, name).c_str());
        return statusOfFailedCreation(code, vport.readyChecks);
    }

    const uint32_t lastCall = vport.state == 0 ? awaitState(port, board, vport) : 0;
    traceStamped(Log::Error, "VPCreate, NQD_VPCreate succeeded, status: %d board: %d VP: state: %d%s", lastCall, board,
                 vport.state, describe(vport, name).c_str());
    copyBack(vport, *attributes);

    const bool failedLogin = vport.state >= RM_VPORT_STATE_FIRST_FAILED && vport.state <= RM_VPORT_STATE_LAST_FAILED;
    return failedLogin ? RM_STATUS_VPORT_NOT_READY : RM_STATUS_OK;
}

RM_STATUS VPDelete(HBA_NAME port, HBA_NAME vport)
{
    uint32_t board = 0;
    if (const RM_STATUS status = findVportBoard(port, {.operation = __func__}, board))
        return status;

    const uint32_t code = NQD_VPDeleteV2(board, vport.bytes, kDeleteRequestVersion, 0);
    if (code == 0)
        return RM_STATUS_OK;
    traceStamped(Log::Error, "VPDelete, NQD_VPDelete failed, status: %d board: %d VP: %s", code, board,
                 wwnText(vport).c_str());
    return statusOfVportFailure(code, kDeleteFailures);
}

RM_STATUS VPGetAttributes(HBA_NAME port, HBA_NAME vport, RM_VPORT_ATTRIBUTES* attributes)
{
    uint32_t board = 0;
    if (const RM_STATUS status =
            findVportBoard(port, {.operation = __func__, .refuseTargetMode = false, .required = {attributes}}, board))
        return status;
    if (!hasKnownVersion(*attributes, __func__))
        return RM_STATUS_ERROR_VPORT_STRUCT_VERSION;

    NqdVportAttributes found{.version = NQD_VPORT_RECORD_VERSION};
    if (const uint32_t code = NQD_VPGetAttrib(board, vport.bytes, &found); code != 0) {
        traceStamped(Log::Error, "VPGetAttributes, NQD_VPGetAttrib failed, status: %d board: %d VP: %s", code, board,
                     wwnText(vport).c_str());
        return statusOfVportFailure(code, kAttributeFailures);
    }

    copyBytes(attributes->reserved, found.reserved0);
    attributes->byteC = found.byteC;
    if (attributes->version == kVersionWithByteB && found.version == kVersionWithByteB)
        attributes->byteB = found.byteB;
    copyBack(found, *attributes);
    return RM_STATUS_OK;
}

RM_STATUS VPReadyStatus(HBA_NAME port, uint32_t* readyChecks, uint32_t* supported)
{
    uint32_t board = 0;
    if (const RM_STATUS status = findVportBoard(port,
                                                {.operation = __func__,
                                                 .refuseTargetMode = false,
                                                 .required = {readyChecks, supported},
                                                 .needsCapability = false},
                                                board))
        return status;

    *readyChecks = 0; // a driver that fails has met none of the conditions
    NQD_NPIVReadyTest(board, readyChecks);
    traceStamped(Log::Error, "VPReadyStatus, board %d, readychecklist %08X", board, *readyChecks);
    *supported = (*readyChecks & NQD_NPIV_ADAPTER_SUPPORT) != 0;
    return RM_STATUS_OK;
}

void SwapWWN(HBA_NAME* name)
{
    if (name != nullptr)
        reverseGroups(name->bytes);
}

} // namespace rized
