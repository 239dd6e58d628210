// The catalogue of model names.
#pragma once

#include "platform/device_ids.h"

#include <optional>
#include <string_view>

namespace rized {

struct FamilyModel {
    uint16_t family;
    std::string_view name;
};

/// The JXI-2 and JXI-3 families. The two oldest names end in a blank.
inline constexpr std::array<FamilyModel, 60> kFamilyModels{{
    {JORUNDE_A, "TJ110"},  {JORUNDE_B, "TJ120"},  {JORUNDE_C, "TJ130"},  {JORUNDE_D, "TJ140"},
    {JORUNDE_E, "TJ150"},  {JORUNDE_F, "TJ160 "}, {JORUNDE_G, "TJ170"},  {JORUNDE_H, "TJ180"},
    {JORUNDE_I, "TJ182"},  {JORUNDE_J, "TJ190"},  {JORUNDE_K, "TJ195"},  {JORUNDE_L, "TJ100 "},
    {KELVASH_A, "TK210"},  {KELVASH_B, "TK221"},  {KELVASH_C, "TK222"},  {VOSK_A, "TV310"},
    {VOSK_B, "TV321"},     {VOSK_C, "TV331"},     {VOSK_D, "TV332"},     {VOSK_E, "TV341-S"},
    {VOSK_F, "TV322"},     {UNLISTED, "TU350"},   {LIRROW_A, "TL410"},   {LIRROW_B, "TL420"},
    {LIRROW_C, "TL431-S"}, {LIRROW_D, "TL432-S"}, {LIRROW_E, "TL441"},   {LIRROW_F, "TL442"},
    {LIRROW_G, "TL451-E"}, {LIRROW_H, "TL452-E"}, {MAVREL_A, "TM510"},   {MAVREL_B, "TM520"},
    {MAVREL_C, "TM531-S"}, {MAVREL_D, "TM532-S"}, {MAVREL_E, "TM541"},   {MAVREL_F, "TM541-LW"},
    {MAVREL_G, "TM542"},   {MAVREL_H, "TM551-E"}, {MAVREL_I, "TM552-E"}, {QUENNET_A, "TQ610"},
    {QUENNET_B, "TQ620"},  {QUENNET_C, "TQ630"},  {GORVIK_A, "TG710"},   {GORVIK_B, "TG720"},
    {ORVELA_A, "TR810"},   {ORVELA_B, "TR820"},   {ORVELA_C, "TR830"},   {ORVELA_D, "TR840"},
    {ORVELA_E, "TR850"},   {ORVELA_F, "TR860"},   {ORVELA_G, "TR870-S"}, {ORVELA_BLADE, "TR830-M"},
    {PAVRUNE, "TR831-M"},  {CENDRAL, "TR832"},    {DRAVIK, "TR890-K"},   {HALVANE_A, "TH910"},
    {HALVANE_B, "TH911"},  {HALVANE_C, "TH912"},  {HALVANE_D, "TH920"},  {HALVANE_E, "TH930"},
}};

/// The model of a JXI-2 or JXI-3 family.
constexpr std::optional<std::string_view> familyModelName(uint32_t family)
{
    for (const FamilyModel& row : kFamilyModels) {
        if (row.family == family)
            return row.name;
    }
    return std::nullopt;
}

/// The VPD models of kMixedBusFamilies that sit on PCI Express.
inline constexpr std::array<std::string_view, 2> kPciExpressModels{"TL441-X", "TL442-X"};

/// Marks the blade among the boards of the BladePair that needs a model name.
inline constexpr std::string_view kBladeModelName = "TM542-M";

// What a converged adapter is called when it tells no model, by chip generation.
inline constexpr std::string_view kIstrelmoorDefaultModel = "TW2000";
inline constexpr std::string_view kNerithDefaultModel = "TW3000";
inline constexpr std::string_view kOsvandaDefaultModel = "TW4000";

} // namespace rized
