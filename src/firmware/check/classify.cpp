// Telling what a PRG or AIF file is and which adapters it is for.
#include "firmware/check/classify.h"

#include "access/wakeup_params.h"
#include "firmware/check/aif_check.h"
#include "firmware/check/families.h"
#include "firmware/check/known_keys.h"
#include "firmware/image/boot_rom.h"
#include "firmware/results.h"
#include "frame/log.h"
#include "frame/repository.h"
#include "platform/chips.h"

namespace rized {
namespace {

struct AreaKind {
    uint32_t zinit_br;
    ResourceKind kind;
    const char* name;
};

constexpr auto kAreaKinds = std::to_array<AreaKind>({
    {FILE_TYPE_AWC, ResourceKind::Awc, "AWC"},
    {FILE_TYPE_DWC, ResourceKind::Dwc, "DWC"},
    {FILE_TYPE_BWC, ResourceKind::Bwc, "BWC"},
    {FILE_TYPE_FWC, ResourceKind::Fwc, "FWC"},
});

/// The families whose whole-flash AWC images earn a type code.
constexpr auto kWholeFlashAwcFamilies =
    idSet(JORUNDE_A, JORUNDE_G, JORUNDE_H, JORUNDE_J, JORUNDE_B, JORUNDE_C, KELVASH_B, KELVASH_A);

RM_STATUS classifyProgram(const ImageTarget& target, ProgramId id, Sra& sra)
{
    sra.fVerified = target.lookUp(id);
    if (sra.fVerified == VpdMatch::Named) {
        trace(Log::Firmware, "[VerifyPrg] *fVerified = %d. Use eVPD way (Type=0x%x, Image_header.id.ID=0x%x)\n",
              static_cast<int>(sra.fVerified), typeNumber(id), id.imageId());
        return RM_STATUS_OK;
    }
    if (sra.fVerified == VpdMatch::NotNamed && target.refusesUnnamed(id)) {
        trace(Log::Always,
              "[VerifyPrg] eVPD_EXIST_NO_MATCH. (Type=0x%x, Image_header.id.ID=0x%x). IBM_Pseries: FALSE. "
              "Returning as Incompatible... \n",
              typeNumber(id), id.imageId());
        return kWrongAdapter;
    }

    trace(Log::Firmware,
          "[VerifyPrg] *fVerified = %d. IBM_Pseries = %d. Use old way (Type=0x%x, Image_header.id.ID=0x%x)\n",
          static_cast<int>(sra.fVerified), target.pSeriesFlag(), typeNumber(id), id.imageId());
    sra.program = checkedType(id.type());
    if (sra.program == nullptr)
        return RM_STATUS_OK;

    trace(Log::Firmware, "[VerifyPrg] %s. AdapterFamily=0x%x\n", sra.program->nameInVerification, target.family);
    if (verificationIds(target.family, id.type()).contains(id.imageId()))
        sra.Hba_type = prgTypeCode(target.family, id.type());
    return RM_STATUS_OK;
}

RM_STATUS verifyDravikProgram(ByteView file, const PrgImage& image)
{
    const ProgramId id = image.header.id();
    if (id.type() == ProgramType::BootBios)
        return ValidateOrvelaOrDravikBootProgId(file, image.dataOffset(), DRAVIK);
    if (IsAuthenticated_PRG(file, image))
        return RM_STATUS_OK;

    trace(Log::Firmware,
          "[VerifyPrg] PRG: ERROR_IMAGE_NOT_DIGITALLY_SIGNED.(Type: 0x%x, ID: 0x%x). Returning Incorrect FW Sig...\n",
          typeNumber(id), id.imageId());
    return kImageNotSigned;
}

/// The slots that the programs of a whole-flash image fill; nothing when they fill none.
std::optional<WakeupParms> FwBuildWakeupParms(ByteView file, const AifImage& image)
{
    const std::optional<uint64_t> offset = programAreaOffset(image, kProgramAreaBase);
    WakeupParms block;
    if (!offset || !setWakeupSlots(block, programsFrom(file, *offset)))
        return std::nullopt;
    return block;
}

} // namespace

RM_STATUS VerifyPrg(const ImageTarget& target, ByteView file, Sra& sra)
{
    const std::optional<PrgImage> image = prgImageAt(file, 0);
    if (!image)
        return RM_STATUS_ERROR_SHORT_FWIMAGE;
    if (!image->header.hasValidChecksum())
        return RM_STATUS_ERROR_BAD_CHECKSUM;

    sra.Rsc_subtype = ResourceKind::Prg;
    if (const RM_STATUS status = classifyProgram(target, image->header.id(), sra); status != RM_STATUS_OK)
        return status;
    return target.family == DRAVIK ? verifyDravikProgram(file, *image) : RM_STATUS_OK;
}

RM_STATUS VerifyKelvashFile(const ImageTarget& target, ByteView file, FileKind kind, ChecksumKind checksums, Sra& sra)
{
    const RM_STATUS status = CheckKelvashImageFile(target, file, kind, checksums, sra.fVerified);
    if (status != RM_STATUS_OK) {
        const bool notSigned = status == kImageNotSigned;
        trace(Log::Firmware, "[VerifyKelvashFile] CheckKelvashImageFile %s (status=0x%x, extType=%d)\n",
              notSigned ? "Signature INCORRECT" : "INCOMPATIBLE", status, static_cast<int>(kind));
        return notSigned ? RM_STATUS_ERROR_SIGNATURE_MISSING : RM_STATUS_ERROR_INCOMP_IMAGE;
    }
    trace(Log::Firmware, "[VerifyKelvashFile] CheckKelvashImageFile ok\n");

    const std::vector<AifImage> images = aifImages(file, checksums);
    const AifImage last = images.empty() ? AifImage{} : images.back();
    traceEndOfImages("VerifyKelvashFile", file, last.nextOffset(checksums));

    const auto* const area = std::ranges::find(kAreaKinds, last.header.zinit_br, &AreaKind::zinit_br);
    if (area == kAreaKinds.end()) {
        trace(Log::Firmware,
              "[VerifyKelvashFile] ERROR: Aif_header.zinit_br=0x%08x. Returning RM_STATUS_ERROR_READING_RESOURCE\n",
              last.header.zinit_br);
        return RM_STATUS_ERROR_READING_RESOURCE;
    }
    trace(Log::Firmware, "[VerifyKelvashFile] Aif_header.zinit_br == FILE_TYPE_%s\n", area->name);

    sra.Rsc_subtype = area->kind;
    sra.Hba_type = aifTypeCode(target.family);
    return sra.Hba_type != 0 ? RM_STATUS_OK : RM_STATUS_ERROR_INCOMP_IMAGE;
}

RM_STATUS VerifyAwcDwc(ByteView file, Sra& sra)
{
    const std::optional<AifImage> image = aifImageAt(file, 0);
    if (!image)
        return RM_STATUS_ERROR_READING_RESOURCE;
    const uint32_t base = image->header.imagebase;
    if (base != 0 && base != kProgramAreaBase && base != kKelvashProgramAreaBase)
        return RM_STATUS_ERROR_FWIMAGE_BASE;
    if (!image->isWholeIn(file, ChecksumKind::Words))
        return RM_STATUS_ERROR_SHORT_FWIMAGE;

    if (base == 0) {
        sra.Rsc_subtype = ResourceKind::Awc;
        if (const uint32_t family = GetAbsImageType(file, *image).family; kWholeFlashAwcFamilies.contains(family))
            sra.Hba_type = aifTypeCode(family);
    } else if (base == kProgramAreaBase) {
        sra.Rsc_subtype = ResourceKind::Dwc;
        const std::optional<WakeupParms> block = FwBuildWakeupParms(file, *image);
        if (!block)
            return RM_STATUS_ERROR_READING_RESOURCE;
        sra.Hba_type = aifTypeCode(wholeFlashFamilyOf(block->init_prog_id.imageId()));
    }
    return RM_STATUS_OK;
}

RM_STATUS classifyImage(const ImageTarget& target, std::string_view name, ByteView file, Sra& sra)
{
    sra = {};
    const std::optional<ImageType> type = GetImageType(file);
    if (!type)
        return RM_STATUS_ERROR_READING_RESOURCE;
    if (type == ImageType::Prg)
        return VerifyPrg(target, file, sra);
    if (!usesExpansionRomLayout(target.family))
        return VerifyAwcDwc(file, sra);
    return VerifyKelvashFile(target, file, fileKindOf(name), GetFileChecksumType(name), sra);
}

RM_STATUS RM_GetSra(const ImageTarget& target, const std::string& name, Sra& sra)
{
    if (!isUsableFileName(name))
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    if (fileKindOf(name) == FileKind::Ufi)
        return RM_STATUS_ERROR_INCOMP_IMAGE;

    const ImageFile file{GenerateRepositoryNameUNIX(name)};
    if (file.status() != RM_STATUS_OK)
        return file.status() == kFileOpenFailed ? RM_STATUS_ERROR_OPENING_RESOURCE : RM_STATUS_ERROR_READING_RESOURCE;
    return classifyImage(target, name, file.bytes(), sra);
}

bool isAccepted(uint32_t family, const Sra& sra)
{
    if (sra.fVerified == VpdMatch::Named)
        return true;
    if (sra.Hba_type == 0)
        return false;
    if (sra.program != nullptr)
        return sra.Hba_type == prgTypeCode(family, sra.program->type);
    return sra.Hba_type == aifTypeCode(family) && (sra.Rsc_subtype != ResourceKind::Fwc || family == DRAVIK);
}

} // namespace rized
