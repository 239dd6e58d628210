// How a board is doing: on or off line, its heat, and how it starts.
#pragma once

#include "core/host.h"

namespace sim {

// These take the state lock themselves, as do the other functions of the adapter model.

// DDI_ONDI, DDI_OFFDI or DDI_INITFFDI; the board's field "state".
uint32_t boardState(uint32_t number);
void setBoardState(uint32_t number, uint32_t state);

bool isJxi4(uint32_t number);
bool isOverheated(uint32_t number);
bool hasDriverFeature(uint32_t number, uint64_t feature);

// Brings the board back on line and ready (the field "ready"), with its link as the driver's setting wants it.
void resetBoard(uint32_t number);

// Gives every board what it has when it leaves the factory, and starts it.
void installAdapters();
void rebootAdapters(Reboot kind);

} // namespace sim
