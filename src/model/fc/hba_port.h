// The record of one board of the adapter access library: a Fibre Channel port or an FCoE function.
#pragma once

#include "model/adapter_base.h"
#include "model/debug_log.h"
#include "platform/chips.h"
#include "platform/nqd.h"

#include <rized/features.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

namespace rized {

class HbaAdapter;

enum class HbaPortType : uint8_t { FibreChannel = 0, WavebreakerFcoe = 1, BriskoFc = 2, BriskoFcoe = 3 };

/// The low byte of the answer to each tag.
using FeatureAnswers = std::array<uint8_t, RM_FEATURE_TAG_COUNT>;

/// Filled at start-up and, but for its cached answers, constant afterwards. What could not be read keeps its default.
struct HbaPort {
    uint32_t m_BoardNum = kUnknownNumber;
    HBA_NAME m_HbaName{};
    HBA_NAME m_DefaultWWPN{}; ///< the factory name of an FCoE function, by which its physical port knows it
    uint32_t m_PortNumber = kUnknownNumber;
    uint32_t m_PortName = 0; ///< within the adapter: an index, a digit's value or the character code of a letter
    std::string m_SerialNum;
    HbaPortType m_PortType = HbaPortType::FibreChannel;
    uint32_t m_SortKey = 0; ///< orders the ports: the PCI function, or on Brisko the physical port

    uint32_t m_AdapterFamily = kUnknownNumber;
    PciIds m_Ids;
    uint32_t m_PciBus = 0;
    uint16_t m_PciFunc = 0;
    std::string m_PcieLinkSpeed = "N/A";
    std::string m_PcieLinkWidth = "N/A";
    bool m_PcieLinkValid = false;

    uint8_t m_drvType = 0;
    uint8_t m_drvInfoVer = 0; ///< 0 when the driver did not answer
    uint64_t m_drvFeatureList = 0;
    uint32_t m_JxiMode = 3;

    bool m_VpdPresent = false;
    bool m_VpdPortValid = false; ///< m_VpdPortNum may be reported
    bool m_IsIBM = false;
    std::string m_VpdModel;
    std::string m_VpdV3;
    std::string m_VpdSerialNum;
    uint32_t m_VpdPortNum = kUnknownNumber;

    const HbaAdapter* m_Adapter = nullptr; ///< null for an FCoE function
    bool m_FCoEMapped = false;             ///< a converged adapter has claimed this board

    mutable std::atomic<bool> m_IsInit = false; ///< m_FeatureCache is filled and will not change again
    mutable FeatureAnswers m_FeatureCache{};

    bool isFcoe() const { return m_PortType == HbaPortType::WavebreakerFcoe || m_PortType == HbaPortType::BriskoFcoe; }
    bool isBrisko() const { return m_PortType == HbaPortType::BriskoFc || m_PortType == HbaPortType::BriskoFcoe; }
    bool isComStar() const { return m_drvType == NQD_DRIVER_TYPE_COMSTAR; }

    /// Takes the link texts from the PCI Express link control and status word. False for a speed that it does not know.
    bool SetPCIELinkStatusCtlRegs(uint32_t word);
};

/// Examines a board. `row` is its row of the access library's board table, if it has one.
std::unique_ptr<HbaPort> readHbaPort(uint32_t board, const NqdBoardRow* row, const HBAFeatureLogFile& log);

/// The record as the debug logs show it.
void appendLogText(std::string& line, const HbaPort& port);

} // namespace rized
