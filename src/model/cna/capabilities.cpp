// The table of rules, each of which answers one tag from the function's kind and properties or by asking the adapter.
#include "model/cna/capabilities.h"

#include "base/text.h"
#include "cnatree/channels.h"
#include "cnatree/dcb.h"
#include "cnatree/enumerators.h"
#include "model/cna/manager.h"
#include "model/feature_list.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

/// The function that a question is about. An FCoE board that no adapter has claimed is one too, with nothing but its
/// record behind it.
class Subject {
public:
    // The three lookups are made once, and each pointer may be null. A board that no adapter has
    // claimed has no function_, so the questions below test isModelled() or port_ before they
    // follow a pointer.
    Subject(CTvnCNAMgmt& manager, HBA_NAME name)
        : manager_{manager}, name_{name}, function_{manager.GetCnaFunction(name)}, port_{manager.GetCnaPort(name)},
          adapter_{manager.GetCnaAdapter(name)}
    {
    }

    // This is the entry test of both getters. It accepts a function of any generation, as well as
    // an FCoE board without a model.
    bool isIstrelmoor() const { return isModelled() || isFCoE(); }
    bool isModelled() const { return function_ != nullptr; }
    bool isiSCSI() const { return speaks(RM_PROTOCOL_ISCSI); }
    bool isRoCE() const { return speaks(RM_PROTOCOL_NIC_ROCE); }
    bool isNIC() const { return speaks(RM_PROTOCOL_NIC) || isRoCE(); }
    bool isNicOrIscsi() const { return isNIC() || isiSCSI(); }

    // Asks the list of boards rather than function_, so that an unclaimed FCoE board says yes too.
    // speaks(RM_PROTOCOL_FCOE) is narrower and needs a modelled function.
    bool isFCoE() const
    {
        const HbaPort* board = gMainFeatureList.GetHbaPortObject(name_);
        return board != nullptr && board->isFcoe();
    }

    bool isBrisko() const { return is_Brisko_CNA(name_); }
    bool isNotBrisko() const { return !isBrisko(); }
    // Tells by the adapter's flag, which one Osvanda function is enough to set, whereas isNerith()
    // goes by the device id of this function alone.
    bool is_Osvanda() const { return isModelled() && adapter_->isOsvanda(); }
    bool isNerith() const { return isNerithBoard(deviceId()); }

    bool is10GBaseT() const { return port_ != nullptr && port_->properties()->is10GBaseT(); }
    bool hasExternalLoopback() const { return !is10GBaseT(); }
    // Without a port this says no, while hasExternalLoopback() says yes: an unknown port is not
    // taken for 10GBASE-T, but a transceiver needs a port to sit in.
    bool hasTransceiver() const { return port_ != nullptr && !is10GBaseT(); }
    bool hasStatistics() const { return isFCoE() || is10GBaseT(); }
    bool hasVpd() const { return isBrisko() || speaks(RM_PROTOCOL_FCOE) || isNerithOrLater(); }
    bool hasPersonality() const { return isModelled() && !isBrisko(); }
    bool canEnableBoot() const { return !isFCoE() || isBrisko(); }

    bool is_NIC_FCoE_Combo() const { return portHasNic() && port_->place.fcoeCount > 0; }
    bool is_NIC_iSCSI_Combo() const { return portHasNic() && port_->place.iscsiCount > 0; }
    // portHasNic() must come first, because it tests port_ for null and portHasStorage() does not.
    bool is_NIC_Only_Combo() const { return portHasNic() && !portHasStorage(); }

    // On an Istrelmoor adapter the port needs a storage function to count as converged; on the
    // other generations having a port is enough. A port with two NIC functions and nothing else
    // gives 0 on Istrelmoor and 1 on Nerith.
    bool isConvergedPort() const
    {
        return isBrisko() ||
               (port_ != nullptr && (adapter_->generation() != CnaGeneration::Istrelmoor || portHasStorage()));
    }

    // What remains for the last test is a modelled function of an older adapter, which loses the
    // feature when its port carries both NIC and iSCSI. One without a port keeps it, since the
    // combination tests are then false.
    bool hasExtendedConfig() const
    {
        return isBrisko() || is_Osvanda() || isNerithOrLater() || (isModelled() && !is_NIC_iSCSI_Combo());
    }

    // The four counts cover the whole manager and are the same for every function that is asked
    // about.
    uint32_t adapterCount() const { return manager_.GetCnaCount(); }
    uint32_t iscsiCount() const { return manager_.GetiSCSICount(); }
    uint32_t fcoeCount() const { return manager_.GetFCoECount(); }
    uint32_t nicCount() const { return manager_.GetNICCount(); }

    // A question with a side effect: it makes the next read of the attributes a fresh one and
    // answers 0. It can be const because manager_ is a reference to a manager that is not.
    bool requestRefresh() const
    {
        manager_.forceNextRefresh();
        return false;
    }

    // The rest ask the adapter.

    bool hasKvx() const { return isNerithOrLater() && IsMCSupported(); }
    // The device id is tested first, so boards without the feature cost no call to the adapter. If
    // the channel settings cannot be read, multichannel counts as inactive and a qualifying board
    // says yes.
    bool hasSriov() const { return (isNerith() || isOsvandaBoard(deviceId())) && !IsMultiChannelActive(); }
    // An Osvanda adapter is asked about the priority groups of the port; for the others it is
    // enough that no multichannel mode is active.
    bool hasEts() const { return is_Osvanda() ? IsETSAvailable() : !IsMultiChannelActive(); }

    bool IsKVXenabled() const
    {
        const auto channels = channelManagement();
        return channels && channels->CurrentManagementType == "KVX";
    }

    // The answer is for the whole adapter: one NIC function with SR-IOV on is enough, even when
    // the question is about another function. A NIC whose properties cannot be read counts as off.
    // isNicOrIscsi() comes first, as it rules out a subject without a function before adapter_ is
    // followed.
    bool IsAdapterSRIOVEnabled() const
    {
        std::vector<QunaTag> nics;
        if (!isNicOrIscsi() || MAL_EnumerateHbas(adapter_->GetHandle(), MAL_GID_NicPhysicalHBA, nics) != RM_STATUS_OK)
            return false;
        return std::ranges::any_of(nics, [](QunaTag nic) {
            MalNicPhysicalProperties read;
            return MAL_GetGroup_NicPhysicalHBA(nic, read) == RM_STATUS_OK && read.SRIOVState == kMalTrue;
        });
    }

    bool IsDCBAvailable() const
    {
        // A port with nothing but NIC functions qualifies on Brisko, Osvanda and Nerith alone. A
        // missing port passes this test too, which is why port_ is tested again before the call.
        const bool qualifies = isBrisko() || is_Osvanda() || isNerith() || !is_NIC_Only_Combo();
        MalDcbxPortVars dcbx;
        return qualifies && port_ != nullptr && MAL_GetDcbxPortVars(port_->GetHandle(), dcbx) == RM_STATUS_OK &&
               dcbx.DCBXState != kMalUnknown;
    }

private:
    bool speaks(uint32_t protocol) const { return isModelled() && function_->GetCNAType() == protocol; }
    // Gives 0 for a subject without a modelled function.
    uint16_t deviceId() const { return isModelled() ? function_->properties()->ids.deviceId : 0; }
    bool isNerithOrLater() const { return isModelled() && adapter_->isNerithOrLater(); }
    bool portHasNic() const { return port_ != nullptr && port_->place.nicCount > 0; }
    bool portHasStorage() const { return port_->place.iscsiCount > 0 || port_->place.fcoeCount > 0; }

    // Channel management belongs to the adapter, but a function without a port gets no answer.
    // Callers read the empty result differently: IsMultiChannelActive() takes it for inactive,
    // IsMCSupported() for supported.
    std::optional<MalChannelMgmtCnaInfo> channelManagement() const
    {
        MalChannelMgmtCnaInfo channels;
        if (port_ == nullptr || MAL_GetChannelMgmtCnaInfo(adapter_->GetHandle(), channels) != RM_STATUS_OK)
            return std::nullopt;
        return channels;
    }

    // Any current type but exactly "N/A" counts as active, so "KVX" does.
    bool IsMultiChannelActive() const
    {
        const auto channels = channelManagement();
        return channels && channels->CurrentManagementType != "N/A";
    }

    /// Only an adapter that says so has no channel management.
    bool IsMCSupported() const
    {
        const auto channels = channelManagement();
        return !channels || !withCase(channels->SupportedMCTypes, LetterCase::Upper).starts_with("N/A");
    }

    bool IsETSAvailable() const
    {
        MalPGProperties groups;
        return port_ != nullptr && MAL_GetPGProperties(port_->GetHandle(), groups) == RM_STATUS_OK &&
               groups.operational.OperationalMode != kMalUnknown;
    }

    CTvnCNAMgmt& manager_;
    HBA_NAME name_;
    const CnaFunction* function_;
    const CnaPort* port_;
    const CnaAdapter* adapter_;
};

// Turns a member function of Subject into a plain function, so that yes-or-no questions and counts
// fit the same table. A bool becomes 0 or 1, and a count passes through: with two iSCSI functions,
// by<&Subject::iscsiCount> gives 2.
template <auto Question>
uint32_t by(const Subject& subject)
{
    return static_cast<uint32_t>((subject.*Question)());
}

template <uint32_t Answer>
uint32_t always(const Subject& /*subject*/)
{
    return Answer;
}

constexpr auto no = always<0>;
constexpr auto yes = always<1>;
constexpr auto restricted = always<2>;

struct Rule {
    HbaFeatureTag tag;
    uint32_t (*answer)(const Subject&);
};

// Rows are found by tag, so their order does not matter, but a second row for the same tag would
// never be reached. A tag without a row is answered with RM_FEATURE_UNDEFINED. Rules are evaluated
// when asked and nothing is kept, so two calls may differ if the adapter has changed in between.
constexpr auto kRules = std::to_array<Rule>({
    {RM_FEATURE_RESET, by<&Subject::isFCoE>},
    {RM_FEATURE_FW_DOWNLOAD, no},
    {RM_FEATURE_BOOT_FROM_SAN, by<&Subject::isFCoE>},
    {RM_FEATURE_CHANGE_WWN, by<&Subject::isFCoE>},
    {RM_FEATURE_TARGET_MAP, by<&Subject::isFCoE>},
    {RM_FEATURE_DRIVER_PARAMS, by<&Subject::isFCoE>},
    {RM_FEATURE_QUICK_TEST, no},
    {RM_FEATURE_POST_TEST, no},
    {RM_FEATURE_PCI_REGISTERS, yes},
    {RM_FEATURE_FLASH_LOAD_LIST, no},
    {RM_FEATURE_WAKEUP_PARAMS, no},
    {RM_FEATURE_BEACON, yes},
    {RM_FEATURE_ADVANCED_DIAG, no},
    {RM_FEATURE_PCI_LOOPBACK, no},
    {RM_FEATURE_INTERNAL_LOOPBACK, no},
    {RM_FEATURE_EXTERNAL_LOOPBACK, by<&Subject::hasExternalLoopback>},
    {RM_FEATURE_ECHO_TEST, by<&Subject::isFCoE>},
    {RM_FEATURE_DHCHAP, by<&Subject::isFCoE>},
    {RM_FEATURE_LUN_MASKING, by<&Subject::isFCoE>},
    {RM_FEATURE_VPORT, by<&Subject::isFCoE>},
    {RM_FEATURE_CEE_DOWNLOAD, no},
    {RM_FEATURE_CEE_CONFIG, by<&Subject::isFCoE>},
    {RM_FEATURE_DIAG_DUMP, restricted},
    {RM_FEATURE_INFINITE_TEST, yes},
    {RM_FEATURE_PATTERN_TEST, yes},
    {RM_FEATURE_STATISTICS, by<&Subject::hasStatistics>},
    {RM_FEATURE_TRANSCEIVER, by<&Subject::hasTransceiver>},
    {RM_FEATURE_VPD, by<&Subject::hasVpd>},
    {RM_FEATURE_LOOP_MAP, no},
    {RM_FEATURE_WWN_MGMT_DIALOG, yes},
    {RM_FEATURE_ENABLE_BOOT_FROM_SAN, by<&Subject::canEnableBoot>},
    {RM_FEATURE_PORT_DISABLE, yes},
    {RM_FEATURE_BLADE, no},
    {RM_FEATURE_NV_LOG, no},
    {RM_FEATURE_TEMPERATURE, no},
    {RM_FEATURE_COMSTAR, no},
    {RM_FEATURE_FCOE, by<&Subject::isFCoE>},
    {RM_FEATURE_IBM_PSERIES, no},
    {RM_FEATURE_GORVIK, no},
    {RM_FEATURE_ORVELA_ENTERPRISE, no},
    {RM_FEATURE_ORVELA_BLADE, no},
    {RM_FEATURE_HALVANE, no},
    {RM_FEATURE_CENDRAL, no},
    {RM_FEATURE_DRAVIK, no},
    {RM_FEATURE_BRISKO_CNA, by<&Subject::isBrisko>},
    {RM_FEATURE_REFRESH_ATTRS, by<&Subject::requestRefresh>},
    {RM_FEATURE_ISTRELMOOR, by<&Subject::isIstrelmoor>},
    {RM_FEATURE_IZ_ISCSI, by<&Subject::isiSCSI>},
    {RM_FEATURE_IZ_NIC, by<&Subject::isNIC>},
    {RM_FEATURE_IZ_FCOE, by<&Subject::isFCoE>},
    {RM_FEATURE_IZ_NIC_OR_ISCSI, by<&Subject::isNicOrIscsi>},
    {RM_FEATURE_IZ_ADAPTER_COUNT, by<&Subject::adapterCount>},
    {RM_FEATURE_IZ_ISCSI_COUNT, by<&Subject::iscsiCount>},
    {RM_FEATURE_IZ_FCOE_COUNT, by<&Subject::fcoeCount>},
    {RM_FEATURE_IZ_NIC_COUNT, by<&Subject::nicCount>},
    {RM_FEATURE_IZ_FW_DOWNLOAD, yes},
    {RM_FEATURE_IZ_REBOOT, no},
    {RM_FEATURE_IZ_NIC_FCOE_COMBO, by<&Subject::is_NIC_FCoE_Combo>},
    {RM_FEATURE_IZ_NIC_ISCSI_COMBO, by<&Subject::is_NIC_iSCSI_Combo>},
    {RM_FEATURE_IZ_DDR_DMA_TEST, by<&Subject::isNotBrisko>},
    {RM_FEATURE_IZ_MAC_LOOPBACK, yes},
    {RM_FEATURE_IZ_PHY_LOOPBACK, yes},
    {RM_FEATURE_IZ_CONVERGED_PORT, by<&Subject::isConvergedPort>},
    {RM_FEATURE_IZ_PERSONALITY, by<&Subject::hasPersonality>},
    {RM_FEATURE_IZ_EXT_FAT_DUMP, by<&Subject::isModelled>},
    {RM_FEATURE_IZ_NERITH, by<&Subject::isNerith>},
    {RM_FEATURE_IZ_10GBASE_T, by<&Subject::is10GBaseT>},
    {RM_FEATURE_IZ_MDIO_TEST, by<&Subject::is10GBaseT>},
    {RM_FEATURE_IZ_TDR_TEST, by<&Subject::is10GBaseT>},
    {RM_FEATURE_IZ_10GBASE_T_SETTINGS, by<&Subject::is10GBaseT>},
    {RM_FEATURE_IZ_CORE_DUMP, by<&Subject::isModelled>},
    {RM_FEATURE_IZ_KVX, by<&Subject::hasKvx>},
    {RM_FEATURE_IZ_KVX_ENABLED, by<&Subject::IsKVXenabled>},
    {RM_FEATURE_IZ_RESERVED, no},
    {RM_FEATURE_IZ_SRIOV_ENABLED, by<&Subject::IsAdapterSRIOVEnabled>},
    {RM_FEATURE_IZ_SRIOV, by<&Subject::hasSriov>},
    {RM_FEATURE_IZ_OSVANDA, by<&Subject::is_Osvanda>},
    {RM_FEATURE_IZ_OSVANDA_SETTINGS, by<&Subject::is_Osvanda>},
    {RM_FEATURE_IZ_CHANNEL_MANAGEMENT, yes},
    {RM_FEATURE_IZ_ROCE, by<&Subject::isRoCE>},
    {RM_FEATURE_IZ_DCB, by<&Subject::IsDCBAvailable>},
    {RM_FEATURE_IZ_ETS, by<&Subject::hasEts>},
    {RM_FEATURE_IZ_PRIORITY_GROUP_15, by<&Subject::isRoCE>},
    {RM_FEATURE_IZ_EXTENDED_CONFIG, by<&Subject::hasExtendedConfig>},
    {RM_FEATURE_FEC_ENABLE, no},
});

uint32_t answerTo(const Subject& subject, HbaFeatureTag tag)
{
    const auto* rule = std::ranges::find(kRules, tag, &Rule::tag);
    return rule != kRules.end() ? rule->answer(subject) : uint32_t{RM_FEATURE_UNDEFINED};
}

} // namespace

// On failure value is left alone. Asking for RM_FEATURE_REFRESH_ATTRS succeeds with 0 and forces
// the next refresh as it does so.
RM_STATUS GetCNAFeature(CTvnCNAMgmt& manager, HBA_NAME name, HbaFeatureTag tag, uint32_t& value)
{
    const Subject subject{manager, name};
    if (!subject.isIstrelmoor())
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    value = answerTo(subject, tag);
    return RM_STATUS_OK;
}

// Gives one byte for each tag, with the tag as the index, up to the size of the caller's list.
// This evaluates each rule in that range, including those that ask the adapter, so it costs far
// more than a single question.
RM_STATUS GetCNAFeatureList(CTvnCNAMgmt& manager, HBA_NAME name, ByteSpan list)
{
    const Subject subject{manager, name};
    if (!subject.isIstrelmoor())
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;

    // Callers count on fresh attributes after a list of any length.
    subject.requestRefresh();
    for (HbaFeatureTag tag = 0; tag < list.size(); ++tag)
        list[tag] = static_cast<uint8_t>(answerTo(subject, tag));
    return RM_STATUS_OK;
}

} // namespace rized
